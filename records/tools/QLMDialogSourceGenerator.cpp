/*
 * Turns the dialog resources of a file into C++ source text. The interactive entry asks for a
 * resource file, opens it with the opener set beforehand, asks for a target file and hands both to
 * the generator, which can also be called directly with a storage and a stream. The generator goes
 * through the item lists, takes title and frame from the window of the same id, and decodes the
 * items byte by byte, fetching a control resource where an item refers to one. Only the opener is
 * kept between calls.
 */
#include "records/tools/QLMDialogSourceGenerator.h"

#include "core/CPAlerts.h"
#include "core/CPFilePanels.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "storage/CPFileStream.h"
#include "storage/CPResourceSet.h"
#include "storage/CPResourceStorage.h"

#include <string>
#include <vector>

namespace {

constexpr ResType kDLOG = CPFourCC("DLOG");
constexpr ResType kDITL = CPFourCC("DITL");
constexpr ResType kCNTL = CPFourCC("CNTL");
// The dialog table's own source and header extensions.
constexpr const char* kSourceExtension = ".mm";
constexpr const char* kHeaderName = "QLMCocoaDialogs.h";

// Reads a signed 16-bit value with the high byte first, whatever the machine's own order: FF FF
// gives -1. Past the end of the data it gives 0, so a short resource yields zeros and not a read
// outside the vector.
int16_t BigShort(const std::vector<unsigned char>& b, size_t at)
{
    return at + 2 <= b.size() ? int16_t(uint16_t(b[at] << 8 | b[at + 1])) : 0;
}

struct Frame {
    int16_t top = 0, left = 0, bottom = 0, right = 0;
    bool IsZero() const { return top == 0 && left == 0 && bottom == 0 && right == 0; }
};

Frame ReadFrame(const std::vector<unsigned char>& b, size_t at)
{
    // Stored order is top, left, bottom, right, two bytes each.
    return {BigShort(b, at), BigShort(b, at + 2), BigShort(b, at + 4), BigShort(b, at + 6)};
}

// The buffer starts as an empty string, so an untouched buffer gives an empty name.
std::string Name(CPResourceSet& set, ResID id)
{
    Str255 name = {0};
    set.GetResourceName(id, name);
    return std::string(CPPStringView(name));
}

std::vector<unsigned char> Read(CPResourceSet& set, ResID id)
{
    std::vector<unsigned char> bytes(set.GetResourceSize(id));
    // ReadResource returns the count of bytes it delivered, and the vector is cut to that, so
    // later size checks rest on real data.
    if (!bytes.empty())
        bytes.resize(set.ReadResource(id, bytes.data(), int32_t(bytes.size())));
    return bytes;
}

void Line(CPStream& out, const std::string& text)
{
    const std::string line = text + "\r\n";
    out.WriteBytes(line.data(), uint32_t(line.size()));
}

// Gives left, width, top, height, the order of the last four parameters of both generated macros.
// The default window frame {0, 0, 400, 300} becomes "0, 300, 0, 400".
std::string FrameText(const Frame& f)
{
    return std::to_string(f.left) + ", " + std::to_string(f.right - f.left) + ", " + std::to_string(f.top) + ", " +
           std::to_string(f.bottom - f.top);
}

void Log(const std::string& text)
{
    Str255 p;
    CPLogPString(CPSetPString(p, text));
}

// Maps the procID stored in a 'CNTL' resource to a kind name; an unknown procID gives an empty
// kind. A push button counts as the default button only when it is the first item.
const char* ControlKind(int16_t procId, bool first)
{
    switch (procId) {
    case 0: return first ? "kItemTypeDefaultButton" : "kItemTypeButton";
    case 1: return "kItemTypeCheckBox";
    case 2: return "kItemTypeRadioButton";
    case 80: return "kItemTypeProgressBar";
    case 256: return "kItemTypeList";
    case 1008: return "kItemTypePopUpItem";
    default: return "";
    }
}

// One item list's items, up to an item of a type outside the table.
void WriteItems(CPResourceSet& controls, const std::vector<unsigned char>& list, int16_t count, CPStream& out)
{
    // The list opens with a two-byte count, so the first item starts at 2. Each item has a 14-byte
    // head: four bytes skipped here, the frame at 4, the type at 12 and the data length at 13.
    size_t at = 2;
    for (int16_t i = 0; i < count; ++i) {
        // A list shorter than its count promises ends the walk before a head is read past the end.
        if (at + 14 > list.size())
            return;
        const Frame itemFrame = ReadFrame(list, at + 4);
        const uint8_t typeByte = list[at + 12];
        const uint8_t length = list[at + 13];
        // The low seven bits are the type and the top bit means disabled: 136 is 128 + 8, a
        // disabled static text.
        const int type = typeByte & 0x7F;
        const int disabled = typeByte >> 7;
        // The length comes from the resource, so it is limited to the bytes that are left.
        const std::string data(reinterpret_cast<const char*>(list.data() + at + 14),
                               std::min<size_t>(length, list.size() - at - 14));
        // For a resource control the data is not a title but the two-byte id of its 'CNTL'. The
        // value is used only for type 7.
        const ResID controlId = length >= 2 ? BigShort(list, at + 14) : 0;
        bool controlFound = false;
        std::string kind, title;
        Frame frame = itemFrame;
        const char* word = nullptr;
        switch (type) {
        case 0: word = "UserItem"; kind = "kItemTypeUserItem"; break;
        case 4: word = "Button"; kind = i == 0 ? "kItemTypeDefaultButton" : "kItemTypeButton"; title = data; break;
        case 5: word = "Checkbox"; kind = "kItemTypeCheckBox"; title = data; break;
        case 6: word = "RadioButton"; kind = "kItemTypeRadioButton"; title = data; break;
        case 7: {
            word = "ResourceControl";
            controlFound = controls.HasResource(controlId);
            if (controlFound) {
                const std::vector<unsigned char> control = Read(controls, controlId);
                // The control's own rectangle replaces the item's. In the resource the frame is at
                // 0, the procID at 16 and the title at 22 as a length byte and text, again limited
                // to the bytes present.
                frame = ReadFrame(control, 0);
                kind = ControlKind(BigShort(control, 16), i == 0);
                if (control.size() > 22)
                    title.assign(reinterpret_cast<const char*>(control.data() + 23),
                                 std::min<size_t>(control[22], control.size() - 23));
                Log("Is control with title " + title);
            }
            break;
        }
        case 8: word = "StaticText"; kind = "kItemTypeStaticText"; title = data; break;
        case 16: word = "EditText"; kind = "kItemTypeEditText"; title = data; break;
        case 32: word = "Icon"; kind = "kItemTypeIcon"; break;
        case 64: word = "Picture"; kind = "kItemTypePicture"; break;
        default: break;
        }
        // Without a known type the item cannot be described, so it is logged, the user is alerted
        // and the rest of this list is skipped. The caller still writes the closing line and goes
        // on to the next list.
        if (!word) {
            Log("Unknown " + std::to_string(i) + " with type " + std::to_string(typeByte) + ", item type " +
                std::to_string(type) + ", control " + std::to_string((type >> 2) & 1) + ", disabled " +
                std::to_string(disabled) + ", title " + data + " 0");
            const CPPString message("Type de DialogItem inconnu !");
            CPShowAlert(message.GetPtr());
            return;
        }
        Log(std::string(word) + " " + std::to_string(i) + " : " + std::to_string(typeByte) + ", disabled " +
            std::to_string(disabled) + ", title " + data);
        // An empty item and a control whose 'CNTL' is missing get no kind
        // and no title, with the item's own rectangle.
        if (itemFrame.IsZero() || (type == 7 && !controlFound)) {
            kind.clear();
            title.clear();
            frame = itemFrame;
        }
        // Generated indexes start at 1 while the loop counts from 0.
        Line(out, "\t\t\t\t\t\tadd_dialog_item(" + std::to_string(i + 1) + ", \"" + title + "\", " + kind + ", " +
                      FrameText(frame) + ")");
        // Item data is padded to an even length: with 5 bytes of data the next item starts 14 + 5
        // + 1 = 20 bytes further on.
        at += 14 + length + (length & 1);
    }
}

QLMResourceFileOpener& Opener()
{
    // A static inside the function is built on first use, so the opener can be set during start-up
    // from another source file without depending on the order of initialisation.
    static QLMResourceFileOpener opener;
    return opener;
}

} // namespace

// Numbers without a name, such as 0 or 17 to 19, give an empty string and not null.
const char* QLMDialogItemKindName(int16_t kind)
{
    switch (kind) {
    case 1: return "kItemTypeDefaultButton";
    case 2: return "itemTypeAsString";
    case 3: return "kItemTypeButton";
    case 4: return "kItemTypeCheckBox";
    case 5: return "kItemTypeRadioButton";
    case 6: return "kItemTypeStaticText";
    case 7: return "kItemTypeEditText";
    case 8: return "kItemTypePicture";
    case 9: return "kItemTypeIcon";
    case 10: return "kItemTypePopUpItem";
    case 11: return "kItemTypeComboItem";
    case 12: return "kItemTypeProgressBar";
    case 13: return "kItemTypeList";
    case 14: return "kItemTypeTabView";
    case 15: return "kItemTypeTabItemBegin";
    case 16: return "kItemTypeTabItemEnd";
    case 20: return "kItemTypeUserItem";
    case 21: return "kItemTypePasswordText";
    default: return "";
    }
}

// The item lists lead: each gives one case, and a window without a list of the same id gives none.
// The sets keep a pointer to storage, which must therefore outlive the call.
void WriteDialogDefinitions(CPResourceStorage& storage, CPStream& out)
{
    CPResourceSet windows(&storage, kDLOG, -1);
    CPResourceSet lists(&storage, kDITL, -1);
    CPResourceSet controls(&storage, kCNTL, -1);
    Line(out, std::string("#include \"") + kHeaderName + "\"");
    Line(out, "");
    Line(out, "#define begin_dialog(n,c,l,w,t,h) QLMDialogDefinition{{{\"title\", n}, {\"count\", c}, {\"left\", l}, "
              "{\"width\", w}, {\"top\", t}, {\"height\", h}}, {");
    Line(out, "#define add_dialog_item(i,n,p,l,w,t,h) QLMDialogItemDefinition{{\"index\", i}, {\"title\", n}, "
              "{\"type\", p}, {\"left\", l}, {\"width\", w}, {\"top\", t}, {\"height\", h}},");
    Line(out, "#define end_dialog() }};");
    Line(out, "");
    Line(out, "");
    Line(out, "\tswitch (theDialogID)");
    Line(out, "\t{");
    const int16_t count = lists.CountResources();
    for (int16_t index = 1; index <= count; ++index) {
        const ResID id = lists.GetIdAtIndex(index, false);
        const std::vector<unsigned char> list = Read(lists, id);
        const bool hasWindow = windows.HasResource(id);
        Log("DITL : " + (hasWindow ? Name(windows, id) : std::string()));
        std::string title = Name(lists, id);
        // Used with the list's own name when no window has this id; the order is top, left,
        // bottom, right, so it is 300 wide and 400 high.
        Frame frame{0, 0, 400, 300};
        if (hasWindow) {
            title = Name(windows, id);
            frame = ReadFrame(Read(windows, id), 0);
        }
        const int16_t stored = BigShort(list, 0);
        // The resource stores the number of items less one: 4 means five items, and -1 means an
        // empty list.
        const int16_t items = stored < 0 ? 0 : int16_t(stored + 1);
        Line(out, "\t\tcase " + std::to_string(id) + " :");
        Line(out, "\t\t\treturn begin_dialog(\"" + title + "\", " + std::to_string(items) + ", " + FrameText(frame) +
                      ")");
        WriteItems(controls, list, items, out);
        Line(out, "\t\t\t\t\t\tend_dialog()");
    }
}

// Must be called before WriteDialogDefinitionsSource, which does nothing after the file question
// while no opener is set. A later call replaces the opener.
void QLMSetResourceFileOpener(QLMResourceFileOpener opener) { Opener() = std::move(opener); }

void WriteDialogDefinitionsSource()
{
    const CPPString prompt("S\216lectionnez un fichier de ressources :");
    const OSType types[] = {CPFourCC("rsrc")};
    CPFileSpec resources;
    if (!CPAskFileToOpen(prompt.GetPtr(), nullptr, types, 1, resources) || !Opener())
        return;
    std::unique_ptr<CPResourceStorage> storage = Opener()(resources);
    if (!storage)
        return;
    Str255 name;
    CPGetFileName(resources, name, true);
    std::string proposed = std::string(CPPStringView(name)) + kSourceExtension;
    // The proposed name becomes a Pascal string, whose length byte allows no more than 255
    // characters.
    const CPPString proposedName(proposed.substr(0, 255).c_str());
    const CPPString message("Fichier source :");
    CPFileSpec source;
    // The target is created only after this answer, so giving up here leaves no file behind.
    if (!CPAskFileToSave(message.GetPtr(), proposedName.GetPtr(), nullptr, CPFourCC("TEXT"), source))
        return;
    CPFileStream file(source);
    file.Create(CPFourCC("ttxt"), CPFourCC("TEXT"), true, false);
    file.Open(3);
    WriteDialogDefinitions(*storage, file);
    file.Close();
}
