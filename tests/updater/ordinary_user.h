// SPDX-License-Identifier: MIT
// Tests of folders that may not be written run as root too: root then meets file permissions
// as any user does, without the capabilities that let it pass over them.
#pragma once

#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace OrdinaryUser {

inline constexpr int overridingCapabilities[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER};

// On the calling thread, for its lifetime (a thread's capabilities are its own).
class OnThisThread {
public:
    OnThisThread() {
        ::syscall(SYS_capget, &m_header, m_saved);
        __user_cap_data_struct lowered[2] = {m_saved[0], m_saved[1]};
        for (const int capability : overridingCapabilities)
            lowered[capability / 32].effective &= ~(1u << (capability % 32));
        ::syscall(SYS_capset, &m_header, lowered);
    }
    ~OnThisThread() { ::syscall(SYS_capset, &m_header, m_saved); }
    OnThisThread(const OnThisThread &) = delete;
    OnThisThread &operator=(const OnThisThread &) = delete;

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
};

// In a child process before it starts its program, which then never has them.
inline void dropInChild() {
    for (const int capability : overridingCapabilities)
        ::prctl(PR_CAPBSET_DROP, capability, 0, 0, 0);
}

} // namespace OrdinaryUser
