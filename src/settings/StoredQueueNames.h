#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace kestrune {

/// The entries of a stored queue file as written: each entry followed by CR LF. In a file that
/// has CR LF a lone CR or LF belongs to an entry and never splits it; a file without any CR LF
/// is split as every other list is.
QStringList storedQueueEntries(const QByteArray& bytes);

/// False when the bytes hold nothing a batch script line cannot carry (a quote, a control
/// character other than the CR LF line ends): the queue can then be shown undecoded.
bool mayHoldUncarriedEntries(const QByteArray& bytes);

/// mayHoldUncarriedEntries over bytes that come in pieces.
class UncarriedByteScan {
  public:
    void feed(QByteArrayView piece);
    /// A byte seen so far that an entry may not hold; a CR at the end of the pieces so far is
    /// not counted yet, since the next piece may start with its LF.
    bool foundSoFar() const { return m_found; }
    /// After the last piece: mayHoldUncarriedEntries of all the pieces.
    bool found() const { return m_found || m_afterCr; }

  private:
    bool m_found = false;
    bool m_afterCr = false;
};

/// The entries of the queue file that a batch script line cannot carry, in file order; they
/// are left out when the working state is read. Empty when the file is absent or clean.
QStringList uncarriedStoredEntries(const QString& queueFile);
/// The same over the file's bytes already read.
QStringList uncarriedStoredEntries(const QByteArray& bytes);

} // namespace kestrune
