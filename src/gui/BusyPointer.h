#pragma once

namespace kestrune {

/// The busy pointer for the life of the object: long walks and compiles show it and the
/// normal pointer comes back however they end.
class BusyPointer {
  public:
    BusyPointer();
    ~BusyPointer();
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

    /// The normal pointer comes back now (before a message box, say), not at the end.
    void release();

  private:
    bool m_on = true;
};

} // namespace kestrune
