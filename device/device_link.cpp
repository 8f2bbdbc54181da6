#include "device/device_link.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "device/command_sectors.h"
#include "device/device_drive.h"
#include "device/device_file.h"
#include "device/device_slots.h"
#include "device/memory_access.h"
#include "platform/platform.h"

namespace {

constexpr uint32_t kDeviceIdSize = 16;
constexpr int32_t kDeviceIdOffset = 0x8000;

DeviceFamily current_family = DeviceFamily::none;

// One byte longer than the record, never written, so the record always
// prints as text.
char device_id[kDeviceIdSize + 1] = {};

struct DeviceModel {
    const char* tag;  // bytes 0 to 11 of the record
    DeviceFamily family;
    int32_t (*send_init)();
    WriteMemoryOperation write;
    WriteScatteredOperation write_scattered;
};

int32_t init_famicom() { return send_init_famicom(1); }
int32_t init_pc_engine() { return send_init_pc_engine(); }

const DeviceModel* current_model = nullptr;

const DeviceModel kDeviceModels[] = {
    {"NV4_PCB02_FW", DeviceFamily::famicom, init_famicom, write_memory_famicom, write_scattered_famicom},
    {"HX8_PCB02_FW", DeviceFamily::pc_engine, init_pc_engine, write_memory_pc_engine, write_scattered_pc_engine},
};

// Whether letter is a removable drive whose identification record reads;
// the record replaces the DeviceId.
bool probe_drive(char letter) {
    if (platform::drive_type(letter) != platform::DriveType::removable) return false;
    alignas(8) uint8_t record[kDeviceIdSize];
    // A record cut short by the end of the file identifies nothing.
    if (read_device_file(file_name_on(letter, "Q-DRIVER.DMP").c_str(), record, kDeviceIdSize,
                         kDeviceIdOffset) != static_cast<int32_t>(kDeviceIdSize))
        return false;
    std::memcpy(device_id, record, kDeviceIdSize);
    return true;
}

// probe_drive on a letter, or a scan of the drives present for letter 0.
// On success the drive's letter is stored in found_letter.
bool find_device(char letter, char& found_letter) {
    if (letter != 0) {
        if (!probe_drive(letter)) return false;
        found_letter = letter;
        return true;
    }
    const uint32_t mask = platform::logical_drives();
    for (int i = 0; i < 26; ++i) {
        if ((mask & (1u << i)) == 0) continue;
        const char candidate = static_cast<char>('A' + i);
        if (probe_drive(candidate)) {
            found_letter = candidate;
            return true;
        }
    }
    return false;
}

}  // namespace

DeviceFamily selected_family() { return current_family; }

bool resend_init() {
    return current_model != nullptr && write_arrived(current_model->send_init(), 1);
}

int select_device(char letter) {
    char found = 0;
    if (!find_device(letter, found)) return 0;
    set_current_letter(found);
    for (const DeviceModel& model : kDeviceModels) {
        if (std::memcmp(device_id, model.tag, 12) != 0) continue;
        model.send_init();
        device_slots = {read_memory_image, model.write, model.write_scattered};
        current_family = model.family;
        current_model = &model;
        std::printf("Init %s OK\n", device_id);
        return 1;
    }
    reset_device_slots();
    current_family = DeviceFamily::none;
    current_model = nullptr;
    return 0;
}

void list_devices() {
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        if (probe_drive(letter)) std::printf("Find %c: %s\n", letter, device_id);
}
