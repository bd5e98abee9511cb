#include "app/BookmarkDocument.h"
