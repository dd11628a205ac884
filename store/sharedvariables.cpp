/*
 * Empties the three shared strings, giving them back their starting values.
 */
#include "store/sharedvariables.h"

void resetSharedVariables()
{
    CurrentTable.clear();
    LastFileName.clear();
    SpecialChar.clear();
}
