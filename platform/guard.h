#pragma once
#include "platform/apperror.h"

#include <QAbstractButton>
#include <QAction>
#include <QObject>
#include <concepts>
#include <functional>
#include <tuple>
#include <utility>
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
template <class Handler, class Args, std::size_t... I>
constexpr bool takesFirst(std::index_sequence<I...>)
{
    return std::is_invocable_v<Handler &, std::tuple_element_t<I, Args>...>;
}

// Calls the handler with as many of the signal's arguments as it takes, from the
// first on, as a slot would be called.
template <std::size_t N, class Handler, class Args>
void callWithFirst(Handler &h, const Args &args)
{
    if constexpr (takesFirst<Handler, Args>(std::make_index_sequence<N>{}))
        [&]<std::size_t... I>(std::index_sequence<I...>) { h(std::get<I>(args)...); }(std::make_index_sequence<N>{});
    else if constexpr (N > 0)
        callWithFirst<N - 1>(h, args);
    else
        static_assert(N > 0, "the handler takes none of the signal's arguments");
}

template <class Handler>
auto guarded(Handler handler)
{
    return [h = std::move(handler)](const auto &...args) mutable {
        runGuarded([&] {
            const auto all = std::forward_as_tuple(args...);
            callWithFirst<sizeof...(args)>(h, all);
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
