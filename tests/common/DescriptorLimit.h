#pragma once

#include <sys/resource.h>

#include <algorithm>

// Lowers the process's limit of open descriptors for as long as it lives (as on macOS, whose
// default is small), so a walk that held one descriptor per level would run out; the limit is put
// back when it goes, also when a check fails on the way.
class DescriptorLimit
{
public:
    explicit DescriptorLimit(rlim_t limit)
    {
        m_lowered = ::getrlimit(RLIMIT_NOFILE, &m_previous) == 0;
        if (m_lowered) {
            rlimit lowered = m_previous;
            lowered.rlim_cur = std::min(m_previous.rlim_cur, limit);
            m_lowered = ::setrlimit(RLIMIT_NOFILE, &lowered) == 0;
        }
    }
    ~DescriptorLimit() { restore(); }
    DescriptorLimit(const DescriptorLimit&) = delete;
    DescriptorLimit& operator=(const DescriptorLimit&) = delete;

    bool lowered() const { return m_lowered; }
    void restore()
    {
        if (m_lowered)
            ::setrlimit(RLIMIT_NOFILE, &m_previous);
        m_lowered = false;
    }

private:
    rlimit m_previous{};
    bool m_lowered = false;
};
