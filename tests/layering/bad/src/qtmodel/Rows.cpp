#include "app/PinboxDoc.h"
