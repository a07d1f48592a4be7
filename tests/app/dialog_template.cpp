/*
 * Decodes an extended dialog template straight from the module's resource bytes into plain
 * structs, without creating a window. LoadDialogTemplate walks the header, the optional font block
 * and then the controls with a Reader, whose position moves on with each read. The fields have no
 * index, so the order of the reads is the format: a missing or extra read shifts everything after
 * it.
 */
#include "dialog_template.h"

#include <cstring>

namespace {

// A forward-only cursor over the resource. Values are copied with memcpy because a DWORD may sit
// on a mere WORD boundary.
class Reader {
public:
    explicit Reader(const BYTE* at) : m_at(at) {}

    WORD Word() {
        WORD value;
        std::memcpy(&value, m_at, sizeof value);
        m_at += sizeof value;
        return value;
    }
    DWORD Dword() {
        DWORD value;
        std::memcpy(&value, m_at, sizeof value);
        m_at += sizeof value;
        return value;
    }
    // Positions and sizes are signed 16-bit values.
    short Short() { return static_cast<short>(Word()); }
    BYTE Byte() { return *m_at++; }

    std::string String() {
        std::string text;
        for (WORD c = Word(); c != 0; c = Word()) {
            text += static_cast<char>(c);  // the templates hold ASCII
        }
        return text;
    }

    // A name or an ordinal: 0x0000 empty, 0xFFFF followed by the number, else a string.
    std::string NameOrOrdinal(bool* isOrdinal = nullptr, WORD* ordinal = nullptr) {
        // Looks at the first word without consuming it, since it may be the first character of a
        // string. The words 0xFFFF, 0x0080 give "#128"; a single 0x0000 falls through to String
        // and gives an empty text.
        WORD first;
        std::memcpy(&first, m_at, sizeof first);
        if (first == 0xFFFF) {
            Word();
            const WORD number = Word();
            if (isOrdinal != nullptr) {
                *isOrdinal = true;
            }
            if (ordinal != nullptr) {
                *ordinal = number;
            }
            return "#" + std::to_string(number);
        }
        return String();
    }

    void AlignDword(const BYTE* base) {
        // Alignment counts from the start of the template: offset 26 moves to 28, and 28 stays.
        while ((m_at - base) % 4 != 0) {
            ++m_at;
        }
    }
    void Skip(std::size_t bytes) { m_at += bytes; }

private:
    const BYTE* m_at;
};

std::string PredefinedClass(WORD ordinal) {
    switch (ordinal) {
    case 0x80: return "Button";
    case 0x81: return "Edit";
    case 0x82: return "Static";
    case 0x83: return "ListBox";
    case 0x84: return "ScrollBar";
    case 0x85: return "ComboBox";
    default: return "#" + std::to_string(ordinal);
    }
}

// The system's class names are not case-sensitive, and resource compilers store them either as
// ordinals or as names in any case: give the predefined ones one spelling.
std::string CanonicalClass(const std::string& name) {
    // A stored "BUTTON" comes back as "Button"; a name that matches none is returned unchanged.
    for (WORD ordinal = 0x80; ordinal <= 0x85; ++ordinal) {
        const std::string predefined = PredefinedClass(ordinal);
        if (_stricmp(predefined.c_str(), name.c_str()) == 0) {
            return predefined;
        }
    }
    return name;
}

}  // namespace

DialogTemplate LoadDialogTemplate(int resourceId) {
    DialogTemplate result;
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(resourceId), MAKEINTRESOURCEA(5));  // RT_DIALOG
    if (found == nullptr) {
        return result;
    }
    const auto* base = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
    Reader read(base);
    const WORD version = read.Word();
    const WORD signature = read.Word();
    // These two words mark the extended format. Anything else returns with extended still false.
    if (version != 1 || signature != 0xFFFF) {
        return result;
    }
    result.extended = true;
    read.Dword();  // help id
    result.exStyle = read.Dword();
    result.style = read.Dword();
    const WORD count = read.Word();
    result.x = read.Short();
    result.y = read.Short();
    result.cx = read.Short();
    result.cy = read.Short();
    read.NameOrOrdinal();  // menu
    read.NameOrOrdinal();  // window class
    result.caption = read.String();
    // The font fields are stored only when this style bit is set; reading them without it would
    // consume the first control's bytes.
    if ((result.style & DS_SETFONT) != 0) {
        result.pointSize = read.Word();
        result.weight = read.Word();
        result.italic = read.Byte();
        result.charset = read.Byte();
        result.typeface = read.String();
    }
    for (WORD i = 0; i < count; ++i) {
        // Each control starts on a DWORD boundary, while the variable-length text before it can
        // end off one.
        read.AlignDword(base);
        TemplateControl control;
        read.Dword();  // help id
        control.exStyle = read.Dword();
        control.style = read.Dword();
        control.x = read.Short();
        control.y = read.Short();
        control.cx = read.Short();
        control.cy = read.Short();
        // A stored 0xFFFFFFFF becomes -1, the id given to labels and group boxes.
        control.id = static_cast<int>(read.Dword());
        bool classIsOrdinal = false;
        WORD classOrdinal = 0;
        const std::string className = read.NameOrOrdinal(&classIsOrdinal, &classOrdinal);
        control.className = classIsOrdinal ? PredefinedClass(classOrdinal) : CanonicalClass(className);
        control.text = read.NameOrOrdinal();
        // The inner read passes the size word itself, then that many bytes are skipped; zero skips
        // nothing.
        read.Skip(read.Word());  // creation data
        result.controls.push_back(control);
    }
    return result;
}
