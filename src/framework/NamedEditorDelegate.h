#pragma once

#include <QStyledItemDelegate>
#include <QWidget>

#include <utility>

// Draws items as usual; the editor it opens in place carries `name` for
// assistive technology, which otherwise hears an unnamed text box.
class NamedEditorDelegate : public QStyledItemDelegate {
public:
    NamedEditorDelegate(QString name, QObject* parent)
        : QStyledItemDelegate(parent), m_name(std::move(name)) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (editor != nullptr) {
            editor->setAccessibleName(m_name);
        }
        return editor;
    }

private:
    QString m_name;
};
