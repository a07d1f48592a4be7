// The root classes of the framework and its message maps.
//
// A message map is a constant table of {message, notification code, id, handler} entries with a
// pointer to the base class's map. A window searches its own class's map first, then each base's,
// and hands whatever no map lists to the platform's default handling.
#pragma once

#include <windows.h>

#include <cstddef>

class CCmdTarget;

// Calls one handler: casts the target to the handler's class and unpacks the message parameters.
using MessageThunk = LRESULT (*)(CCmdTarget& target, WPARAM wParam, LPARAM lParam);

struct MessageMapEntry {
    UINT message;  // WM_COMMAND, WM_PAINT, ...
    UINT code;     // WM_COMMAND: the notification code (BN_CLICKED, or 0 for a menu command)
    UINT id;       // WM_COMMAND: the control or command id
    MessageThunk thunk;
};

struct MessageMap {
    const MessageMap* base;  // searched after this one; null at the root
    const MessageMapEntry* entries;
    std::size_t count;
};

// The first entry for the message along the chain of maps, or null. For WM_COMMAND the code and
// id must match as well: edits and combo boxes send their own notifications under their ids.
const MessageMapEntry* FindMessageEntry(const MessageMap* map, UINT message, UINT code, UINT id);

namespace message_map_detail {
template <class MemberFunction>
struct ClassOf;
template <class C, class R, class... Args>
struct ClassOf<R (C::*)(Args...)> {
    using type = C;
};
template <auto Handler>
using HandlerClass = typename ClassOf<decltype(Handler)>::type;

// An entry whose handler takes no parameters and returns nothing.
template <auto Handler>
constexpr MessageMapEntry NoParameterEntry(UINT message, UINT code, UINT id) {
    return {message, code, id, [](CCmdTarget& target, WPARAM, LPARAM) -> LRESULT {
                (static_cast<HandlerClass<Handler>&>(target).*Handler)();
                return 0;
            }};
}
}  // namespace message_map_detail

// void OnCommand()  --  a menu or accelerator command (notification code 0)
template <auto Handler>
constexpr MessageMapEntry MapCommand(UINT id) {
    return message_map_detail::NoParameterEntry<Handler>(WM_COMMAND, 0, id);
}

// void OnClicked()  --  a push button's BN_CLICKED
template <auto Handler>
constexpr MessageMapEntry MapButtonClicked(UINT id) {
    return message_map_detail::NoParameterEntry<Handler>(WM_COMMAND, BN_CLICKED, id);
}

// void OnSysCommand(UINT nID, LPARAM lParam)
template <auto Handler>
constexpr MessageMapEntry MapSysCommand() {
    return {WM_SYSCOMMAND, 0, 0, [](CCmdTarget& target, WPARAM wParam, LPARAM lParam) -> LRESULT {
                (static_cast<message_map_detail::HandlerClass<Handler>&>(target).*Handler)(
                    static_cast<UINT>(wParam), lParam);
                return 0;
            }};
}

// void OnPaint()
template <auto Handler>
constexpr MessageMapEntry MapPaint() {
    return message_map_detail::NoParameterEntry<Handler>(WM_PAINT, 0, 0);
}

// HCURSOR OnQueryDragIcon()
template <auto Handler>
constexpr MessageMapEntry MapQueryDragIcon() {
    return {WM_QUERYDRAGICON, 0, 0, [](CCmdTarget& target, WPARAM, LPARAM) -> LRESULT {
                return reinterpret_cast<LRESULT>(
                    (static_cast<message_map_detail::HandlerClass<Handler>&>(target).*Handler)());
            }};
}

class CObject {
public:
    CObject() = default;
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;
    virtual ~CObject() = default;
};

// Anything that can take commands through a message map.
class CCmdTarget : public CObject {
public:
    virtual const MessageMap* GetMessageMap() const;

    // Runs the handler of a WM_COMMAND (id and notification code) if this target's maps list
    // one. Returns whether one ran.
    virtual bool OnCmdMsg(UINT id, UINT code);

protected:
    static const MessageMap messageMap;
};
