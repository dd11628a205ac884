#pragma once
#include "platform/apperror.h"

#include <QAbstractButton>
#include <QAction>
#include <QObject>
#include <concepts>
#include <functional>
#include <type_traits>

// Every event handler of the program runs through runGuarded: a failure that its
// own trap did not catch ends up in the one default handler (one message box, the
// program goes on) instead of unwinding into the toolkit's event loop.
void runGuarded(const std::function<void()> &handler);

// Turns whatever was thrown into the program's error type.
AppError currentErrorAsAppError();

using DefaultErrorHandler = std::function<void(const AppError &)>;
void setDefaultErrorHandler(DefaultErrorHandler handler);
void reportUntrapped(const AppError &error);

namespace guard_detail {
// Calls the handler with the signal's arguments when it takes them, else without.
template <class Handler>
auto guarded(Handler handler)
{
    return [h = std::move(handler)](const auto &...args) mutable {
        runGuarded([&] {
            if constexpr (std::is_invocable_v<Handler &, decltype(args)...>)
                h(args...);
            else
                h();
        });
    };
}
} // namespace guard_detail

// The one way to connect a handler of ours to a signal: the handler runs guarded.
// It lives as long as `context` (by default the sender) and takes the signal's
// arguments or none.
template <class Sender, class Signal, class Context, class Handler>
    requires std::derived_from<Context, QObject>
QMetaObject::Connection connectGuarded(Sender *sender, Signal signal, Context *context, Handler handler,
                                       Qt::ConnectionType type = Qt::AutoConnection)
{
    return QObject::connect(sender, signal, context, guard_detail::guarded(std::move(handler)), type);
}

template <class Sender, class Signal, class Handler>
    requires(!std::is_pointer_v<Handler>)
QMetaObject::Connection connectGuarded(Sender *sender, Signal signal, Handler handler,
                                       Qt::ConnectionType type = Qt::AutoConnection)
{
    return QObject::connect(sender, signal, sender, guard_detail::guarded(std::move(handler)), type);
}

// A button's click or an action's trigger.
inline void onClick(QAbstractButton *button, std::function<void()> handler)
{
    connectGuarded(button, &QAbstractButton::clicked, std::move(handler));
}
inline void onTriggered(QAction *action, std::function<void()> handler)
{
    connectGuarded(action, &QAction::triggered, std::move(handler));
}
