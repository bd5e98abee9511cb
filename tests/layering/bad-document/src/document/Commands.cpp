#include "qtmodel/ListRowModel.h"
