#include "window/MainWindow.h"
