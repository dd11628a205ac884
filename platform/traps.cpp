#include "platform/traps.h"

void reportTrapped(const ReportingTrap &trap, const AppError &error)
{
    if (error.reported())
        return;
    for (const TrapRow &row : trap.rows) {
        if (row.code == error.code()) {
            messageBox(QString::fromUtf8(row.message), MsgButtons::Ok, row.icon,
                       QString::fromUtf8(row.title ? row.title : trap.defaultTitle));
            return;
        }
    }
    messageBox(trap.generalMessage(error), MsgButtons::Ok, trap.generalIcon,
               QString::fromUtf8(trap.defaultTitle));
}
