#pragma once
#include <array>
#include <string>
#include <vector>

namespace kestrum {

// Hardware queries; each call reads the machine's state afresh.
class THardwareInfo {
  public:
    // 12 upper-case hex digits of the adapter at `index` (past the last: the last); empty without one.
    std::string GetMACAddress(unsigned char index) const;
    // 1 signature, 2 brand string, 3 vendor.
    std::string GetCPUInfo(unsigned char kind) const;
    // 1 volume serial (8 hex digits), 2 label; the letter C is the root file system.
    std::string GetDriveInfo(char letter, unsigned char kind) const;
    std::string GetDiskSerial() const;

    // The serial number held by 512 bytes of ATA IDENTIFY DEVICE data, trimmed.
    static std::string IdentifySerial(const unsigned char* identify);

  private:
    using hardware_address = std::array<unsigned char, 6>;
    // Addresses of the network adapters in interface order, without loopback and all-zero ones.
    std::vector<hardware_address> LanaEnum() const;
    static void SwapBytePairs(std::string& text);
};

}  // namespace kestrum
