#pragma once
#include "services/classfolder.h"
#include "services/transport.h"
#include "store/database.h"

#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class DirectConnection;

// The pupil's side of a class: handed-out lists fetched into his database as files
// of their own, his answers to them sent day by day; and the teacher's hand-out.
namespace klasse {

// Two tables of our own beside the files, that no registry lists and no file may
// be named after: which files came from a class, and which days were sent.
inline constexpr const char *ListsTable = "Klassenlisten";
inline constexpr const char *SentTable = "Klassenabgaben";

// A file of the pupil's database that came from a class.
struct ClassList {
    QString file;    // its name in the pupil's database
    QString classId; // the class it came from (classIdOf the address)
    QString list;    // its name in the class folder
    FileType kind = FileType::Vocabulary;
    int version = 0;
    QString etag;
    QDate testDate;
    drill::Tolerances tolerances;
};
std::optional<ClassList> classListOf(const QString &file, const QString &path = databasePath());
// The files that came from any class, for the choosers' mark.
QSet<QString> classListFiles(const QString &path = databasePath());

// What a synchronisation did.
struct SyncReport {
    QStringList newLists;     // files made from lists handed out for the first time
    QStringList updatedLists; // files brought to a new version
    int daysSent = 0;
    int answersSent = 0;
    QStringList notes; // lists that could not be taken over, each with its reason (German)
};

class PupilSync {
public:
    PupilSync(Transport &transport, const QString &classId, const QString &user, const QString &path = databasePath());

    // Lists first, then answers. Throws TransportError at the first failure; what
    // was fetched or sent before it stays fetched or sent, nothing local is lost.
    SyncReport synchronize();
    // New and changed lists into the database. A new version keeps the record of
    // its unchanged pairs and drops that of changed and removed ones.
    void fetchLists(SyncReport &report);
    // The days whose answers grew since they were last sent, each as a whole file.
    void sendAnswers(SyncReport &report);
    // The days that sendAnswers() would send.
    QVector<QDate> pendingDays();

private:
    Transport &m_transport;
    QString m_classId;
    QString m_user;
    QString m_path;
    bool m_pupilFolderChecked = false;
};

// The teacher hands out one of his files: it goes to listen/<Name>.kvtml with a
// version one above the last hand-out, and klasse.json lists it.
struct HandOut {
    QString list;
    int version = 0;
    int rows = 0;
};
HandOut handOut(Transport &transport, const QString &file, const QDate &testDate, const drill::Tolerances &tolerances,
                const QString &path = databasePath());

// The Lernkartei's windows say when a round has ended; the class's windows
// then send the answers. A hook, so that neither window folder knows the other.
void setRoundEndedHandler(std::function<void()> handler);
void roundEnded();

// The class's description, or one named after the folder when the teacher has not
// written one yet.
ClassInfo fetchClassInfo(Transport &transport, const QString &fallbackName);

} // namespace klasse
