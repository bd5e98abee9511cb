/*
 * One shared instance, made on first use and changed through the reference.
 */
#include "framework/TestSeams.h"

TestSeams& Seams() {
    static TestSeams seams;
    return seams;
}
