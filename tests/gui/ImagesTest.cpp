/*
 * Checks the program's built-in pictures by their pixels: size, clear corners, enough solid
 * content and the right tint, along with the sizes of the icon and the SVG among the resources.
 * The fixture sees to an application object before the first test, as pixmaps cannot be made
 * without one. The tests of drawn content turn each pixmap into a QImage and pass it to helpers
 * that count alpha values or average the colour, so a redrawn picture still passes if it keeps
 * those traits.
 */
#include "res/Images.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QList>
#include <QSize>

namespace {

// Pixmaps need a QGuiApplication; one made here lives until the process ends.
void ensureGuiApplication() {
    // Qt allows one application object per process, so one already made by main is used as it is.
    if (QCoreApplication::instance() != nullptr) {
        return;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication refers to argc and argv for as long as it lives, so they are static; locals
    // would dangle once this function returned.
    static int argc = 1;
    static char name[] = "ImagesTest";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}

struct PixelCounts {
    int opaque = 0;
    int transparent = 0;
};

// Pixels with an alpha of 1 to 254 go into neither count, so the two need not add up to the
// image's area.
PixelCounts countPixels(const QImage& image) {
    PixelCounts counts;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            const int alpha = qAlpha(argb.pixel(x, y));
            if (alpha == 255) {
                ++counts.opaque;
            } else if (alpha == 0) {
                ++counts.transparent;
            }
        }
    }
    return counts;
}

// An image drawn on a transparent background: real content, clear corners.
void expectDrawnOnTransparent(const QPixmap& pixmap, QSize size) {
    ASSERT_FALSE(pixmap.isNull());
    EXPECT_EQ(pixmap.size(), size);
    const QImage image = pixmap.toImage();
    const PixelCounts counts = countPixels(image);
    // More than a quarter must be solid: over 64 pixels of a 16x16 picture, over 36 of a 12x12
    // one.
    EXPECT_GT(counts.opaque, size.width() * size.height() / 4);
    EXPECT_GT(counts.transparent, 0);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(image.pixel(size.width() - 1, size.height() - 1)), 0);
}

// Mean of (red + green) / 2 - blue over opaque pixels: high for yellow, about
// zero for grey.
double yellowness(const QImage& image) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    double sum = 0;
    int n = 0;
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb p = argb.pixel(x, y);
            if (qAlpha(p) == 255) {
                // Pure yellow (255, 255, 0) gives 255, and a grey with equal channels gives 0.
                sum += (qRed(p) + qGreen(p)) / 2.0 - qBlue(p);
                ++n;
            }
        }
    }
    // With no solid pixel the answer is 0 instead of a division by zero.
    return n == 0 ? 0 : sum / n;
}

class ImagesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensureGuiApplication(); }
};

TEST_F(ImagesTest, TreeImagesAreDrawn16x16) {
    for (int index = 0; index < kTreeImageCount; ++index) {
        SCOPED_TRACE(index);
        expectDrawnOnTransparent(treeImage(index), QSize(16, 16));
    }
}

TEST_F(ImagesTest, RootIsGreyAndFoldersAreYellow) {
    EXPECT_LT(yellowness(treeImage(kTreeImageRoot).toImage()), 5.0);
    EXPECT_GT(yellowness(treeImage(kTreeImageFolder).toImage()), 80.0);
    EXPECT_GT(yellowness(treeImage(kTreeImageFolderOpen).toImage()), 80.0);
    EXPECT_NE(treeImage(kTreeImageFolder).toImage(), treeImage(kTreeImageFolderOpen).toImage());
}

TEST_F(ImagesTest, TreeIndexOutsideTheImagesGivesNull) {
    // The two indexes lie just outside the valid range, 0 to kTreeImageCount - 1.
    EXPECT_TRUE(treeImage(-1).isNull());
    EXPECT_TRUE(treeImage(kTreeImageCount).isNull());
}

TEST_F(ImagesTest, ListPageIsDrawn12x12) {
    expectDrawnOnTransparent(listPageImage(), QSize(12, 12));
}

TEST_F(ImagesTest, AppIconHasEveryDesktopSize) {
    const QIcon icon = appIcon();
    ASSERT_FALSE(icon.isNull());
    const QList<QSize> sizes = icon.availableSizes();
    for (int size : {16, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        EXPECT_TRUE(sizes.contains(QSize(size, size)));
        const QPixmap pixmap = icon.pixmap(QSize(size, size));
        // QIcon may hand out a smaller pixmap than asked for, so the size is checked before the
        // pixel counts rely on it.
        ASSERT_EQ(pixmap.size(), QSize(size, size));
        const PixelCounts counts = countPixels(pixmap.toImage());
        EXPECT_GT(counts.opaque, size * size / 2);
        EXPECT_GT(counts.transparent, 0);
    }
}

TEST_F(ImagesTest, ScalableIconIsInTheResources) {
    initResources();
    QFile file(QStringLiteral(":/pinbox/pinbox.svg"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("<svg"));
    EXPECT_TRUE(text.contains("viewBox=\"0 0 256 256\""));
}

} // namespace
