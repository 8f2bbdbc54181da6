#pragma once
// Finding, identifying and selecting the dumper among the drive letters.

// Selects the device on the drive letter, or scans A to Z for the first
// dumper drive with letter 0. Returns 1 and prints "Init %s OK" when the
// drive's record names a known model; 0 otherwise.
int select_device(char letter);

enum class DeviceFamily { none, famicom, pc_engine };

// The model selected last, kept apart from the DeviceId, which "list"
// overwrites with every drive it probes. none while the slots hold the stub.
DeviceFamily selected_family();

// Sends the selected model's init command again, as selecting it did; boards
// whose registers lock until a reset need it between their banks. Returns
// whether the command reached the device whole; false with no model
// selected (nothing is sent then).
bool resend_init();

// Prints "Find %c: %s" for every drive A to Z with a readable identification
// file. Changes neither the selection nor the current drive letter.
void list_devices();
