#include "store/sharedvariables.h"

void resetSharedVariables()
{
    MainForm = nullptr;
    AskedCount = 0;
    RightCount = 0;
    WrongCount = 0;
    PercentValue.reset();
    CurrentTable.clear();
    LastFileName.clear();
    SpecialChar.clear();
}
