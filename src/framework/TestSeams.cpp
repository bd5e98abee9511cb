/*
 * Holds the single TestSeams, built on first use and shared by callers.
 */
#include "framework/TestSeams.h"

TestSeams& seams() {
    static TestSeams seams;
    return seams;
}
