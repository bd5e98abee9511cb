#include "list/BookmarkListPane.h"
