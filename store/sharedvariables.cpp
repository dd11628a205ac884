#include "store/sharedvariables.h"

#include <QMainWindow>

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
