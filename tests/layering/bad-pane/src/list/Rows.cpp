#include "folders/FolderPane.h"
