#pragma once
#include "platform/apperror.h"

#include <QAbstractButton>
#include <QAction>
#include <functional>

// Every event handler of the program runs through runGuarded: a failure that its
// own trap did not catch ends up in the one default handler (one message box, the
// program goes on) instead of unwinding into the toolkit's event loop.
void runGuarded(const std::function<void()> &handler);

// Turns whatever was thrown into the program's error type.
AppError currentErrorAsAppError();

using DefaultErrorHandler = std::function<void(const AppError &)>;
void setDefaultErrorHandler(DefaultErrorHandler handler);
void reportUntrapped(const AppError &error);

// Connects a button's click or an action's trigger to a guarded handler.
inline void onClick(QAbstractButton *button, std::function<void()> handler)
{
    QObject::connect(button, &QAbstractButton::clicked, button,
                     [h = std::move(handler)] { runGuarded(h); });
}
inline void onTriggered(QAction *action, std::function<void()> handler)
{
    QObject::connect(action, &QAction::triggered, action,
                     [h = std::move(handler)] { runGuarded(h); });
}
