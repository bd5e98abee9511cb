#pragma once

#include <QIcon>
#include <QPixmap>

// Folder-tree image indices: the root, a folder, the current folder.
constexpr int kTreeImageRoot = 0;
constexpr int kTreeImageFolder = 1;
constexpr int kTreeImageFolderOpen = 2;
constexpr int kTreeImageCount = 3;

// Registers the images compiled into the static resource library. The
// functions below call it themselves; calling it again does nothing.
void initResources();

// The application icon at 16, 32, 48, 64, 128 and 256 pixels.
QIcon appIcon();

// A 16x16 folder-tree image; a null pixmap for an index outside
// 0..kTreeImageCount-1.
QPixmap treeImage(int index);

// The 12x12 page shown beside each bookmark in the list.
QPixmap listPageImage();
