/*
 * Builds a platform::DialogTemplate from resource bytes through a ResourceReader. Parsing works on
 * a local result that is moved out only at the end, so a failure leaves the caller's template as
 * it was.
 */
#include "app/DialogTemplate.h"

#include "app/ResourceReader.h"
#include "platform/Resources.h"

bool parseDialogTemplate(const uint8_t* data, size_t size, platform::DialogTemplate& dialogTemplate) {
    ResourceReader reader(data, size);
    platform::DialogTemplate result;
    result.width = reader.u16();
    result.height = reader.u16();
    result.systemMenu = reader.u8() != 0;
    result.fontPoints = reader.u8();
    result.fontName = reader.text();
    result.caption = reader.text();
    uint16_t count = reader.u16();
    // Testing ok() ends the loop at the first failed read, however large the count in the data is.
    for (uint16_t i = 0; i < count && reader.ok(); ++i) {
        platform::DialogControl control;
        uint8_t kind = reader.u8();
        // Checked before the cast, so no value beyond STATIC becomes a ControlKind.
        if (kind > static_cast<uint8_t>(platform::ControlKind::STATIC)) return false;
        control.kind = static_cast<platform::ControlKind>(kind);
        control.id = reader.i16();
        control.x = reader.i16();
        control.y = reader.i16();
        control.width = reader.i16();
        control.height = reader.i16();
        control.style = reader.u32();
        control.text = reader.text();
        result.controls.push_back(std::move(control));
    }
    // atEnd() is also false after a failed read, so this one test rejects both truncated data and
    // left-over bytes.
    if (!reader.atEnd()) return false;
    dialogTemplate = std::move(result);
    return true;
}

bool loadDialogTemplate(int id, platform::DialogTemplate& dialogTemplate) {
    platform::ResourceBytes bytes;
    if (!platform::findResource(platform::ResourceType::DIALOG, id, bytes)) return false;
    if (!parseDialogTemplate(bytes.data, bytes.size, dialogTemplate)) return false;
    // The id is not in the bytes; only this loader sets it.
    dialogTemplate.resourceId = id;
    return true;
}
