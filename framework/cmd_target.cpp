/*
 * Finds the handler for a message by walking from a class's own map towards the root, so a derived
 * class's entry hides its base's.
 */
#include "cmd_target.h"

const MessageMap CCmdTarget::messageMap{nullptr, nullptr, 0};

const MessageMap* CCmdTarget::GetMessageMap() const {
    return &messageMap;
}

const MessageMapEntry* FindMessageEntry(const MessageMap* map, UINT message, UINT code, UINT id) {
    const bool isCommand = message == WM_COMMAND;
    for (; map != nullptr; map = map->base) {
        for (std::size_t i = 0; i < map->count; ++i) {
            const MessageMapEntry& entry = map->entries[i];
            // Messages other than WM_COMMAND match on the message number alone.
            if (entry.message == message && (!isCommand || (entry.code == code && entry.id == id))) {
                return &entry;
            }
        }
    }
    return nullptr;
}

bool CCmdTarget::OnCmdMsg(UINT id, UINT code) {
    const MessageMapEntry* entry = FindMessageEntry(GetMessageMap(), WM_COMMAND, code, id);
    if (entry == nullptr) {
        return false;
    }
    // Packed as WM_COMMAND has it: id low, code high.
    entry->thunk(*this, MAKEWPARAM(id, code), 0);
    return true;
}
