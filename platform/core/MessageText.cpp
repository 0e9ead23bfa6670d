/*
 * Turns error codes and message templates into finished text, and hands out the local memory
 * blocks that text may be returned in. FormatMessageW picks a template from the caller's string or
 * the built-in tables, has ExpandMessage resolve the % sequences, has WrapLines break long lines
 * if a width is given, and copies the result into the caller's buffer or a new block. Blocks come
 * from LocalAlloc, are recorded in one mutex-guarded registry shared by the Local functions, and
 * stay the caller's until LocalFree. Failures are reported through the calling thread's last
 * error. The tables are constant, so lookups need no lock.
 */
#include "MessageText.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <mutex>
#include <new>
#include <string>
#include <unordered_map>

#include "LastError.h"
#include "PlatformResources.h"
#include "WideFormat.h"

namespace {

// One row of a message table. The text is a string literal, so a pointer handed out by the lookup
// stays valid for the whole run and is never freed. It is a template rather than finished text:
// rows such as 193 contain %1, which ExpandMessage still has to fill in or copy through.
struct SystemMessage {
  // Either a plain Win32 error number or a full HRESULT. The comparison is unsigned, so 0x80004005
  // sorts after 15100 and the HRESULT rows belong at the end of a table.
  DWORD code;
  // Null-terminated, which is what ends the scan in ExpandMessage. Most rows carry their own
  // closing line break as part of the text, and it reaches the caller unless a maximum width turns
  // it into a blank.
  const char16_t* text;
};

// The English system texts, sorted by code. Win32 HRESULTs (0x8007xxxx) are
// looked up by their error number.
constexpr SystemMessage kSystemMessages[] = {
    {0, u"The operation completed successfully.\r\n"},
    {1, u"Incorrect function.\r\n"},
    {2, u"The system cannot find the file specified.\r\n"},
    {3, u"The system cannot find the path specified.\r\n"},
    {4, u"The system cannot open the file.\r\n"},
    {5, u"Access is denied.\r\n"},
    {6, u"The handle is invalid.\r\n"},
    {8, u"Not enough memory resources are available to process this command.\r\n"},
    {9, u"The storage control block address is invalid.\r\n"},
    {11, u"An attempt was made to load a program with an incorrect format.\r\n"},
    {12, u"The access code is invalid.\r\n"},
    {13, u"The data is invalid.\r\n"},
    {14, u"Not enough memory resources are available to complete this operation.\r\n"},
    {15, u"The system cannot find the drive specified.\r\n"},
    {18, u"There are no more files.\r\n"},
    {19, u"The media is write protected.\r\n"},
    {21, u"The device is not ready.\r\n"},
    {24, u"The program issued a command but the command length is incorrect.\r\n"},
    {31, u"A device attached to the system is not functioning.\r\n"},
    {32, u"The process cannot access the file because it is being used by another process.\r\n"},
    {33, u"The process cannot access the file because another process has locked a portion of the file.\r\n"},
    {38, u"Reached the end of the file.\r\n"},
    {39, u"The disk is full.\r\n"},
    {50, u"The request is not supported.\r\n"},
    {53, u"The network path was not found.\r\n"},
    {63, u"Your file waiting to be printed was deleted.\r\n"},
    {80, u"The file exists.\r\n"},
    {86, u"The specified network password is not correct.\r\n"},
    {87, u"The parameter is incorrect.\r\n"},
    {109, u"The pipe has been ended.\r\n"},
    {110, u"The system cannot open the device or file specified.\r\n"},
    {111, u"The file name is too long.\r\n"},
    {112, u"There is not enough space on the disk.\r\n"},
    {120, u"This function is not supported on this system.\r\n"},
    {121, u"The semaphore timeout period has expired.\r\n"},
    {122, u"The data area passed to a system call is too small.\r\n"},
    {123, u"The filename, directory name, or volume label syntax is incorrect.\r\n"},
    {124, u"The system call level is not correct.\r\n"},
    {126, u"The specified module could not be found.\r\n"},
    {127, u"The specified procedure could not be found.\r\n"},
    {131, u"An attempt was made to move the file pointer before the beginning of the file.\r\n"},
    {145, u"The directory is not empty.\r\n"},
    {160, u"One or more arguments are not correct.\r\n"},
    {161, u"The specified path is invalid.\r\n"},
    {167, u"Unable to lock a region of a file.\r\n"},
    {170, u"The requested resource is in use.\r\n"},
    {183, u"Cannot create a file when that file already exists.\r\n"},
    {193, u"%1 is not a valid Win32 application.\r\n"},
    {203, u"The system could not find the environment option that was entered.\r\n"},
    {206, u"The filename or extension is too long.\r\n"},
    {223, u"The file size exceeds the limit allowed and cannot be saved.\r\n"},
    {231, u"All pipe instances are busy.\r\n"},
    {232, u"The pipe is being closed.\r\n"},
    {234, u"More data is available.\r\n"},
    {258, u"The wait operation timed out.\r\n"},
    {259, u"No more data is available.\r\n"},
    {267, u"The directory name is invalid.\r\n"},
    {288, u"Attempt to release mutex not owned by caller.\r\n"},
    {299, u"Only part of a ReadProcessMemory or WriteProcessMemory request was completed.\r\n"},
    {317, u"The system cannot find message text for message number 0x%1 in the message file for %2.\r\n"},
    {487, u"Attempt to access invalid address.\r\n"},
    {534, u"Arithmetic result exceeded 32 bits.\r\n"},
    {740, u"The requested operation requires elevation.\r\n"},
    {995, u"The I/O operation has been aborted because of either a thread exit or an application request.\r\n"},
    {996, u"Overlapped I/O event is not in a signaled state.\r\n"},
    {997, u"Overlapped I/O operation is in progress.\r\n"},
    {998, u"Invalid access to memory location.\r\n"},
    {1003, u"Cannot complete this function.\r\n"},
    {1004, u"Invalid flags.\r\n"},
    {1008, u"An attempt was made to reference a token that does not exist.\r\n"},
    {1009, u"The configuration registry database is corrupt.\r\n"},
    {1010, u"The configuration registry key is invalid.\r\n"},
    {1011, u"The configuration registry key could not be opened.\r\n"},
    {1012, u"The configuration registry key could not be read.\r\n"},
    {1013, u"The configuration registry key could not be written.\r\n"},
    {1018, u"Illegal operation attempted on a registry key that has been marked for deletion.\r\n"},
    {1060, u"The specified service does not exist as an installed service.\r\n"},
    {1062, u"The service has not been started.\r\n"},
    {1113, u"No mapping for the Unicode character exists in the target multi-byte code page.\r\n"},
    {1114, u"A dynamic link library (DLL) initialization routine failed.\r\n"},
    {1167, u"The device is not connected.\r\n"},
    {1168, u"Element not found.\r\n"},
    {1223, u"The operation was canceled by the user.\r\n"},
    {1225, u"The remote computer refused the network connection.\r\n"},
    {1235, u"The request was aborted.\r\n"},
    {1247, u"An attempt was made to perform an initialization operation when initialization has already been "
           u"completed.\r\n"},
    {1300, u"Not all privileges or groups referenced are assigned to the caller.\r\n"},
    {1309, u"An attempt has been made to operate on an impersonation token by a thread that is not currently "
           u"impersonating a client.\r\n"},
    {1312, u"A specified logon session does not exist. It may already have been terminated.\r\n"},
    {1314, u"A required privilege is not held by the client.\r\n"},
    {1332, u"No mapping between account names and security IDs was done.\r\n"},
    {1337, u"The security ID structure is invalid.\r\n"},
    {1346, u"Either a required impersonation level was not provided, or the provided impersonation level is "
           u"invalid.\r\n"},
    {1347, u"Cannot open an anonymous level security token.\r\n"},
    {1349, u"The type of the token is inappropriate for its attempted use.\r\n"},
    {1355, u"The specified domain either does not exist or could not be contacted.\r\n"},
    {1392, u"The file or directory is corrupted and unreadable.\r\n"},
    {1400, u"Invalid window handle.\r\n"},
    {1410, u"Class already exists.\r\n"},
    {1413, u"Invalid index.\r\n"},
    {1450, u"Insufficient system resources exist to complete the requested service.\r\n"},
    {1460, u"This operation returned because the timeout period expired.\r\n"},
    {1722, u"The RPC server is unavailable.\r\n"},
    {1723, u"The RPC server is too busy to complete this operation.\r\n"},
    {1784, u"The supplied user buffer is not valid for the requested operation.\r\n"},
    {1796, u"The specified port is unknown.\r\n"},
    {1797, u"The printer driver is unknown.\r\n"},
    {1798, u"The print processor is unknown.\r\n"},
    {1801, u"The printer name is invalid.\r\n"},
    {1802, u"The printer already exists.\r\n"},
    {1804, u"The specified datatype is invalid.\r\n"},
    {1805, u"The environment specified is invalid.\r\n"},
    {1812, u"The specified image file did not contain a resource section.\r\n"},
    {1813, u"The specified resource type cannot be found in the image file.\r\n"},
    {1814, u"The specified resource name cannot be found in the image file.\r\n"},
    {1815, u"The specified resource language ID cannot be found in the image file.\r\n"},
    {2250, u"This network connection does not exist.\r\n"},
    {3000, u"The specified print monitor is unknown.\r\n"},
    {3001, u"The specified printer driver is currently in use.\r\n"},
    {3008, u"The specified print monitor is currently in use.\r\n"},
    {4312, u"The object identifier does not represent a valid object.\r\n"},
    {5023, u"The group or resource is not in the correct state to perform the requested operation.\r\n"},
    {15100, u"The resource loader failed to find MUI file.\r\n"},
    {0x8000000A, u"The data necessary to complete this operation is not yet available.\r\n"},
    {0x8000000B, u"The operation attempted to access data outside the valid range\r\n"},
    {0x80004001, u"Not implemented\r\n"},
    {0x80004002, u"No such interface supported\r\n"},
    {0x80004003, u"Invalid pointer\r\n"},
    {0x80004004, u"Operation aborted\r\n"},
    {0x80004005, u"Unspecified error\r\n"},
    {0x8000FFFF, u"Catastrophic failure\r\n"},
    {0x80010106, u"Cannot change thread mode after it is set.\r\n"},
    {0x80040110, u"Class does not support aggregation (or class object is remote)\r\n"},
    {0x80040111, u"ClassFactory cannot supply requested class\r\n"},
    {0x80040154, u"Class not registered\r\n"},
    {0x800401F0, u"CoInitialize has not been called.\r\n"},
};


// The German system texts, sorted by code: a code of the English table has
// its text here too.
constexpr SystemMessage kGermanSystemMessages[] = {
    {0, u"Der Vorgang wurde erfolgreich beendet.\r\n"},
    {1, u"Unzul\u00E4ssige Funktion.\r\n"},
    {2, u"Das System kann die angegebene Datei nicht finden.\r\n"},
    {3, u"Das System kann den angegebenen Pfad nicht finden.\r\n"},
    {4, u"Das System kann die Datei nicht \u00F6ffnen.\r\n"},
    {5, u"Zugriff verweigert\r\n"},
    {6, u"Das Handle ist ung\u00FCltig.\r\n"},
    {8, u"Nicht gen\u00FCgend Speicherressourcen, um diesen Befehl zu verarbeiten.\r\n"},
    {9, u"Die Adresse f\u00FCr den Speichersteuerblock ist ung\u00FCltig.\r\n"},
    {11, u"Es wurde versucht, ein Programm mit einem falschen Format zu laden.\r\n"},
    {12, u"Der Zugriffscode ist ung\u00FCltig.\r\n"},
    {13, u"Die Daten sind ung\u00FCltig.\r\n"},
    {14, u"Nicht gen\u00FCgend Speicherressourcen, um diesen Vorgang abzuschlie\u00DFen.\r\n"},
    {15, u"Das System kann das angegebene Laufwerk nicht finden.\r\n"},
    {18, u"Es sind keine weiteren Dateien vorhanden.\r\n"},
    {19, u"Der Datentr\u00E4ger ist schreibgesch\u00FCtzt.\r\n"},
    {21, u"Das Ger\u00E4t ist nicht bereit.\r\n"},
    {24, u"Das Programm hat einen Befehl ausgegeben, aber die Befehlsl\u00E4nge ist falsch.\r\n"},
    {31, u"Ein an das System angeschlossenes Ger\u00E4t funktioniert nicht.\r\n"},
    {32, u"Der Prozess kann nicht auf die Datei zugreifen, da sie von einem anderen Prozess verwendet wird.\r\n"},
    {33, u"Der Prozess kann nicht auf die Datei zugreifen, da ein anderer Prozess einen Teil der Datei gesperrt "
         u"hat.\r\n"},
    {38, u"Das Dateiende wurde erreicht.\r\n"},
    {39, u"Der Datentr\u00E4ger ist voll.\r\n"},
    {50, u"Die Anforderung wird nicht unterst\u00FCtzt.\r\n"},
    {53, u"Der Netzwerkpfad wurde nicht gefunden.\r\n"},
    {63, u"Die Datei, die gedruckt werden sollte, wurde gel\u00F6scht.\r\n"},
    {80, u"Die Datei ist vorhanden.\r\n"},
    {86, u"Das angegebene Netzwerkkennwort ist falsch.\r\n"},
    {87, u"Falscher Parameter.\r\n"},
    {109, u"Die Pipe wurde beendet.\r\n"},
    {110, u"Das System kann das angegebene Ger\u00E4t bzw. die angegebene Datei nicht \u00F6ffnen.\r\n"},
    {111, u"Der Dateiname ist zu lang.\r\n"},
    {112, u"Auf dem Datentr\u00E4ger ist nicht gen\u00FCgend Speicherplatz vorhanden.\r\n"},
    {120, u"Diese Funktion wird von diesem System nicht unterst\u00FCtzt.\r\n"},
    {121, u"Das Zeitlimit f\u00FCr die Semaphore wurde erreicht.\r\n"},
    {122, u"Der an einen Systemaufruf \u00FCbergebene Datenbereich ist zu klein.\r\n"},
    {123, u"Die Syntax f\u00FCr den Dateinamen, Verzeichnisnamen oder die Datentr\u00E4gerbezeichnung ist falsch.\r\n"},
    {124, u"Die Ebene des Systemaufrufs ist falsch.\r\n"},
    {126, u"Das angegebene Modul wurde nicht gefunden.\r\n"},
    {127, u"Die angegebene Prozedur wurde nicht gefunden.\r\n"},
    {131, u"Es wurde versucht, den Dateizeiger vor den Anfang der Datei zu setzen.\r\n"},
    {145, u"Das Verzeichnis ist nicht leer.\r\n"},
    {160, u"Mindestens ein Argument ist ung\u00FCltig.\r\n"},
    {161, u"Der angegebene Pfad ist ung\u00FCltig.\r\n"},
    {167, u"Ein Bereich der Datei kann nicht gesperrt werden.\r\n"},
    {170, u"Die angeforderte Ressource wird bereits verwendet.\r\n"},
    {183, u"Eine Datei kann nicht erstellt werden, wenn sie bereits vorhanden ist.\r\n"},
    {193, u"%1 ist keine zul\u00E4ssige Win32-Anwendung.\r\n"},
    {203, u"Die eingegebene Umgebungsoption wurde vom System nicht gefunden.\r\n"},
    {206, u"Der Dateiname oder die Erweiterung ist zu lang.\r\n"},
    {223, u"Die Dateigr\u00F6\u00DFe \u00FCberschreitet die zul\u00E4ssige Grenze, die Datei kann nicht gespeichert "
          u"werden.\r\n"},
    {231, u"Alle Pipeinstanzen sind ausgelastet.\r\n"},
    {232, u"Die Pipe wird geschlossen.\r\n"},
    {234, u"Weitere Daten sind verf\u00FCgbar.\r\n"},
    {258, u"Der Wartevorgang wurde wegen Zeit\u00FCberschreitung abgebrochen.\r\n"},
    {259, u"Es sind keine weiteren Daten verf\u00FCgbar.\r\n"},
    {267, u"Der Verzeichnisname ist ung\u00FCltig.\r\n"},
    {288, u"Es wurde versucht, einen Mutex freizugeben, der nicht im Besitz des Aufrufers ist.\r\n"},
    {299, u"Eine Anforderung von ReadProcessMemory oder WriteProcessMemory wurde nur teilweise ausgef\u00FChrt.\r\n"},
    {317, u"Der Meldungstext f\u00FCr die Meldungsnummer 0x%1 wurde in der Meldungsdatei f\u00FCr %2 nicht "
          u"gefunden.\r\n"},
    {487, u"Es wurde versucht, auf eine unzul\u00E4ssige Adresse zuzugreifen.\r\n"},
    {534, u"Das arithmetische Ergebnis \u00FCberschreitet 32 Bit.\r\n"},
    {740, u"Der angeforderte Vorgang erfordert erh\u00F6hte Rechte.\r\n"},
    {995, u"Der E/A-Vorgang wurde wegen eines Threadendes oder einer Anwendungsanforderung abgebrochen.\r\n"},
    {996, u"Das \u00FCberlappende E/A-Ereignis befindet sich nicht im signalisierten Zustand.\r\n"},
    {997, u"Ein \u00FCberlappender E/A-Vorgang wird verarbeitet.\r\n"},
    {998, u"Unzul\u00E4ssiger Zugriff auf einen Speicherbereich.\r\n"},
    {1003, u"Diese Funktion kann nicht abgeschlossen werden.\r\n"},
    {1004, u"Ung\u00FCltige Kennzeichen.\r\n"},
    {1008, u"Es wurde versucht, auf ein nicht vorhandenes Token zu verweisen.\r\n"},
    {1009, u"Die Konfigurationsregistrierungsdatenbank ist besch\u00E4digt.\r\n"},
    {1010, u"Der Konfigurationsregistrierungsschl\u00FCssel ist ung\u00FCltig.\r\n"},
    {1011, u"Der Konfigurationsregistrierungsschl\u00FCssel konnte nicht ge\u00F6ffnet werden.\r\n"},
    {1012, u"Der Konfigurationsregistrierungsschl\u00FCssel konnte nicht gelesen werden.\r\n"},
    {1013, u"Der Konfigurationsregistrierungsschl\u00FCssel konnte nicht geschrieben werden.\r\n"},
    {1018, u"Unzul\u00E4ssiger Vorgang an einem Registrierungsschl\u00FCssel, der zum L\u00F6schen markiert "
           u"wurde.\r\n"},
    {1060, u"Der angegebene Dienst ist kein installierter Dienst.\r\n"},
    {1062, u"Der Dienst wurde nicht gestartet.\r\n"},
    {1113, u"F\u00FCr das Unicode-Zeichen ist keine Zuordnung in der Multibyte-Zielcodepage vorhanden.\r\n"},
    {1114, u"Eine DLL-Initialisierungsroutine ist fehlgeschlagen.\r\n"},
    {1167, u"Das Ger\u00E4t ist nicht angeschlossen.\r\n"},
    {1168, u"Element nicht gefunden.\r\n"},
    {1223, u"Der Vorgang wurde vom Benutzer abgebrochen.\r\n"},
    {1225, u"Der Remotecomputer hat die Netzwerkverbindung abgelehnt.\r\n"},
    {1235, u"Die Anforderung wurde abgebrochen.\r\n"},
    {1247, u"Es wurde versucht, eine Initialisierung auszuf\u00FChren, obwohl die Initialisierung bereits "
           u"abgeschlossen ist.\r\n"},
    {1300, u"Nicht alle Berechtigungen oder Gruppen, auf die verwiesen wird, sind dem Aufrufer zugewiesen.\r\n"},
    {1309, u"Ein Thread, der zurzeit nicht die Identit\u00E4t eines Clients annimmt, hat versucht, ein "
           u"Identit\u00E4tswechseltoken zu verwenden.\r\n"},
    {1312, u"Die angegebene Anmeldesitzung ist nicht vorhanden. Sie wurde eventuell bereits beendet.\r\n"},
    {1314, u"Dem Client fehlt ein erforderliches Recht.\r\n"},
    {1332, u"Es wurde keine Zuordnung zwischen Kontennamen und Sicherheitskennungen durchgef\u00FChrt.\r\n"},
    {1337, u"Die Struktur der Sicherheitskennung ist ung\u00FCltig.\r\n"},
    {1346, u"Eine erforderliche Identit\u00E4tswechselebene wurde nicht angegeben, oder die angegebene "
           u"Identit\u00E4tswechselebene ist ung\u00FCltig.\r\n"},
    {1347, u"Ein anonymes Sicherheitstoken kann nicht ge\u00F6ffnet werden.\r\n"},
    {1349, u"Der Tokentyp ist f\u00FCr den versuchten Einsatz ungeeignet.\r\n"},
    {1355, u"Die angegebene Dom\u00E4ne ist nicht vorhanden, oder es konnte keine Verbindung mit ihr hergestellt "
           u"werden.\r\n"},
    {1392, u"Die Datei oder das Verzeichnis ist besch\u00E4digt und nicht lesbar.\r\n"},
    {1400, u"Ung\u00FCltiges Fensterhandle.\r\n"},
    {1410, u"Die Klasse ist bereits vorhanden.\r\n"},
    {1413, u"Ung\u00FCltiger Index.\r\n"},
    {1450, u"Nicht gen\u00FCgend Systemressourcen, um den angeforderten Dienst auszuf\u00FChren.\r\n"},
    {1460, u"Der Vorgang wurde wegen Ablauf des Zeitlimits beendet.\r\n"},
    {1722, u"Der RPC-Server ist nicht verf\u00FCgbar.\r\n"},
    {1723, u"Der RPC-Server ist zu ausgelastet, um den Vorgang abzuschlie\u00DFen.\r\n"},
    {1784, u"Der angegebene Benutzerpuffer ist f\u00FCr den angeforderten Vorgang ung\u00FCltig.\r\n"},
    {1796, u"Der angegebene Anschluss ist unbekannt.\r\n"},
    {1797, u"Der Druckertreiber ist unbekannt.\r\n"},
    {1798, u"Der Druckprozessor ist unbekannt.\r\n"},
    {1801, u"Der Druckername ist ung\u00FCltig.\r\n"},
    {1802, u"Der Drucker ist bereits vorhanden.\r\n"},
    {1804, u"Der angegebene Datentyp ist ung\u00FCltig.\r\n"},
    {1805, u"Die angegebene Umgebung ist ung\u00FCltig.\r\n"},
    {1812, u"Die angegebene Abbilddatei enth\u00E4lt keinen Ressourcenabschnitt.\r\n"},
    {1813, u"Der angegebene Ressourcentyp wurde in der Abbilddatei nicht gefunden.\r\n"},
    {1814, u"Der angegebene Ressourcenname wurde in der Abbilddatei nicht gefunden.\r\n"},
    {1815, u"Die angegebene Ressourcensprach-ID wurde in der Abbilddatei nicht gefunden.\r\n"},
    {2250, u"Diese Netzwerkverbindung ist nicht vorhanden.\r\n"},
    {3000, u"Der angegebene Druckmonitor ist unbekannt.\r\n"},
    {3001, u"Der angegebene Druckertreiber wird zurzeit verwendet.\r\n"},
    {3008, u"Der angegebene Druckmonitor wird zurzeit verwendet.\r\n"},
    {4312, u"Die Objektkennung stellt kein g\u00FCltiges Objekt dar.\r\n"},
    {5023, u"Die Gruppe oder Ressource befindet sich nicht im richtigen Zustand, um den angeforderten Vorgang "
           u"auszuf\u00FChren.\r\n"},
    {15100, u"Die MUI-Datei wurde vom Ressourcenladeprogramm nicht gefunden.\r\n"},
    {0x8000000A, u"Die zum Abschlie\u00DFen dieses Vorgangs erforderlichen Daten sind noch nicht verf\u00FCgbar.\r\n"},
    {0x8000000B, u"Der Vorgang hat versucht, auf Daten au\u00DFerhalb des g\u00FCltigen Bereichs zuzugreifen\r\n"},
    {0x80004001, u"Nicht implementiert\r\n"},
    {0x80004002, u"Schnittstelle nicht unterst\u00FCtzt\r\n"},
    {0x80004003, u"Ung\u00FCltiger Zeiger\r\n"},
    {0x80004004, u"Vorgang abgebrochen\r\n"},
    {0x80004005, u"Unbekannter Fehler\r\n"},
    {0x8000FFFF, u"Schwerwiegender Fehler\r\n"},
    {0x80010106, u"Der Threadmodus kann nach dem Festlegen nicht mehr ge\u00E4ndert werden.\r\n"},
    {0x80040110, u"Die Klasse unterst\u00FCtzt keine Aggregation (oder das Klassenobjekt ist remote)\r\n"},
    {0x80040111, u"ClassFactory kann die angeforderte Klasse nicht bereitstellen\r\n"},
    {0x80040154, u"Klasse nicht registriert\r\n"},
    {0x800401F0, u"CoInitialize wurde nicht aufgerufen.\r\n"},
};

// A primary language id, that is, the low ten bits of a LANGID. The sub-language is cut off before
// the comparison, so 0x0407 and 0x0C07 both arrive here as 0x07 and share one table.
constexpr WORD kLanguageGerman = 0x07;

// Ties a primary language to its table as a half-open range: end points one past the last row. The
// pointers refer to the constant tables above and own nothing. A further language needs a sorted
// table, a row in kSystemLanguages and a sort assertion of its own.
struct SystemLanguage {
  WORD primaryLanguage;
  const SystemMessage* begin;
  const SystemMessage* end;
};

// The languages the system has texts in; the first is the fallback.
constexpr SystemLanguage kSystemLanguages[] = {
    {LANG_ENGLISH, std::begin(kSystemMessages), std::end(kSystemMessages)},
    {kLanguageGerman, std::begin(kGermanSystemMessages), std::end(kGermanSystemMessages)},
};

// Runs at compile time through the assertions below. The order has to be strictly rising, so a
// duplicate code is refused as well as a misplaced one: 5, 5 fails just as 6, 5 does. The loop
// starts at the second row because each row is compared with the one before it, which requires a
// table with at least one row.
constexpr bool IsSortedByCode(const SystemMessage* begin, const SystemMessage* end) {
  for (const SystemMessage* m = begin + 1; m < end; ++m)
    if (m[-1].code >= m->code) return false;
  return true;
}
// A row put in the wrong place stops the build here. Without this the binary search could miss
// codes that are present, and only for some values.
static_assert(IsSortedByCode(std::begin(kSystemMessages), std::end(kSystemMessages)),
              "the lookup needs the table sorted");
// A new code belongs in this table as well as the English one. If it were only in the English
// table, a neutral language id would still fall back to the English text, but an explicit German
// id would end with ERROR_MR_MID_NOT_FOUND.
static_assert(IsSortedByCode(std::begin(kGermanSystemMessages), std::end(kGermanSystemMessages)),
              "the lookup needs the table sorted");

// Expects a primary id that has already been stripped of its sub-language; a full id such as
// 0x0407 would match no row. Null means the system has no texts in that language, and the callers
// decide whether that is an error or a reason to fall back.
const SystemLanguage* FindSystemLanguage(WORD primaryLanguage) {
  for (const SystemLanguage& language : kSystemLanguages)
    if (language.primaryLanguage == primaryLanguage) return &language;
  return nullptr;
}

// Looks in one language only and leaves the last error alone. The overload below relies on that:
// it may miss in the user's language, succeed in English, and must not leave an error behind for
// the first miss.
const char16_t* FindSystemMessage(const SystemLanguage& language, DWORD code) {
  auto find = [&language](DWORD c) -> const char16_t* {
    // lower_bound gives the first row whose code is not below c, which need not be a match. Code 7
    // lands on the row for 8, so the codes are compared afterwards. A code above the last row
    // gives end, which is why that test comes before the row is read.
    const auto it = std::lower_bound(language.begin, language.end, c,
                                     [](const SystemMessage& m, DWORD v) { return m.code < v; });
    return it != language.end && it->code == c ? it->text : nullptr;
  };
  // The unchanged code goes first, so HRESULTs with a row of their own, such as 0x80004005, are
  // found directly.
  if (const char16_t* text = find(code)) return text;
  // An HRESULT that wraps a Win32 error keeps the number in its low 16 bits. 0x80070005 has the
  // upper half 0x8007, so the search is repeated with 5 and yields the access denied text. Other
  // upper halves are not reduced, as their low bits are not Win32 error numbers.
  if ((code & 0xFFFF0000u) == 0x80070000u) return find(code & 0xFFFFu);
  return nullptr;
}

// A neutral language id means the user's UI language (the system's for
// SUBLANG_SYS_DEFAULT), then English; any other id takes its own language's
// text or none, whatever its sub-language.
const char16_t* FindSystemMessage(DWORD code, DWORD languageId) {
  // Only the low ten bits choose the path. An id can therefore be neutral and still carry a
  // sub-language, which is looked at further down.
  const WORD primary = PRIMARYLANGID(languageId);
  if (primary != LANG_NEUTRAL) {
    const SystemLanguage* language = FindSystemLanguage(primary);
    // The two failures are kept apart for the caller: a language without any table, such as
    // 0x040C, gives ERROR_MUI_FILE_NOT_FOUND, while a known language that lacks the code gives
    // ERROR_MR_MID_NOT_FOUND. Neither falls back to English, because the language was asked for
    // explicitly.
    if (language == nullptr) {
      SetLastError(ERROR_MUI_FILE_NOT_FOUND);
      return nullptr;
    }
    const char16_t* text = FindSystemMessage(*language, code);
    if (text == nullptr) SetLastError(ERROR_MR_MID_NOT_FOUND);
    return text;
  }
  const LANGID user =
      SUBLANGID(languageId) == SUBLANG_SYS_DEFAULT ? GetSystemDefaultUILanguage() : GetUserDefaultUILanguage();
  // The UI language may have no table at all, so null is an ordinary outcome here and not an
  // error; it leads to the English search below.
  const SystemLanguage* language = FindSystemLanguage(PRIMARYLANGID(user));
  const char16_t* text = language != nullptr ? FindSystemMessage(*language, code) : nullptr;
  // Catches both cases, a UI language without a table and a table without the code. It depends on
  // English being the first row of kSystemLanguages. For an English user a miss is simply searched
  // a second time with the same outcome.
  if (text == nullptr) text = FindSystemMessage(kSystemLanguages[0], code);
  // Set only after both searches have failed, so a successful fallback leaves the thread's last
  // error as it was.
  if (text == nullptr) SetLastError(ERROR_MR_MID_NOT_FOUND);
  return text;
}

bool IsLineBreak(char16_t c) { return c == u'\r' || c == u'\n'; }

// Expands escapes and inserts of a message text. Regular line breaks of the
// text become blanks when a maximum width is set; %n breaks stay.
bool ExpandMessage(const char16_t* text, DWORD dwFlags, const plat::FormatArgList* args, std::u16string& out) {
  // Holds back numbered inserts only. Escapes such as %n, %t and %0 are still expanded when this
  // flag is set.
  const bool ignoreInserts = (dwFlags & FORMAT_MESSAGE_IGNORE_INSERTS) != 0;
  // Any nonzero width byte turns joining on, including the full mask value, for which
  // FormatMessageW then skips the wrapping. The text becomes one long line apart from its %n
  // breaks.
  const bool joinLines = (dwFlags & FORMAT_MESSAGE_MAX_WIDTH_MASK) != 0;
  std::u16string insert;
  const char16_t* p = text;
  // Each pass consumes either one plain character, one \r\n pair, or one complete % sequence, and
  // leaves p on the first character not yet read. Output gathered before a failure stays in out,
  // so a caller must not use it after a false result.
  while (*p != 0) {
    if (*p != u'%') {
      if (joinLines && IsLineBreak(*p)) {
        // A \r\n pair counts as one break and gives one blank: "a\r\nb" becomes "a b". Without the
        // extra step the \n would add a second blank. A \r or \n standing alone gives one blank of
        // its own.
        if (*p == u'\r' && p[1] == u'\n') ++p;
        out.push_back(u' ');
      } else {
        out.push_back(*p);
      }
      ++p;
      continue;
    }
    // start stays on the '%' so that a held-back insert can be copied out whole later, while p
    // moves on to the character that decides what the sequence is.
    const char16_t* const start = p++;
    const char16_t c = *p;
    if (c == 0) break;  // a lone '%' at the end adds nothing
    // The digits 1 to 9 open an insert. 0 is not among them: %0 is an escape, so "%05" ends the
    // message and the 5 is never read. This also guarantees that the insert number below is at
    // least 1.
    if (c < u'1' || c > u'9') {
      ++p;
      switch (c) {
        case u'0':
          return true;  // ends the message, without a line break
        case u'n':
          out.append(u"\r\n");
          break;
        case u'r':
          out.push_back(u'\r');
          break;
        case u't':
          out.push_back(u'\t');
          break;
        default:
          out.push_back(c);  // %% %. %! and "% " give the character itself
          break;
      }
      continue;
    }
    size_t number = static_cast<size_t>(c - u'0');
    ++p;
    // At most two digits belong to the number, which gives a range of 1 to 99. "%12" is insert 12,
    // while "%123" is insert 12 followed by a literal 3.
    if (*p >= u'0' && *p <= u'9') number = number * 10 + static_cast<size_t>(*p++ - u'0');
    const char16_t* specStart = nullptr;
    const char16_t* specEnd = nullptr;
    // An insert may carry a printf-style format between exclamation marks. For "%1!d!" specStart
    // is on the d and specEnd on the closing mark, so the range between them is "d", and p
    // continues after the mark.
    if (*p == u'!') {
      specStart = p + 1;
      specEnd = specStart;
      while (*specEnd != 0 && *specEnd != u'!') ++specEnd;
      // The text ended before the closing mark. This is refused even when inserts are ignored,
      // since the check comes before that branch, and because p has not been moved there is no
      // usable end of the sequence.
      if (*specEnd == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
      }
      p = specEnd + 1;
    }
    // Copies the sequence exactly as written, format included, so "%1!d!" comes out as "%1!d!" and
    // can be expanded by a later call. The arguments are not looked at, so they may be null here.
    if (ignoreInserts) {
      out.append(start, static_cast<size_t>(p - start));
      continue;
    }
    // number counts from 1, so it may equal the count: with two arguments %2 is accepted and %3
    // refused. A missing list fails for any insert, but a text without inserts never gets this far
    // and needs no list.
    if (args == nullptr || number > args->count) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return false;
    }
    // Rebuilds a format for a single value: "%1!d!" becomes "%d", and a bare "%1" becomes "%s", so
    // an insert without a format is taken as a string.
    std::u16string spec(u"%");
    if (specStart != nullptr)
      spec.append(specStart, static_cast<size_t>(specEnd - specStart));
    else
      spec.push_back(u's');
    // A view of the caller's list that begins at the chosen argument, so the first value the
    // format takes is that one. For %2 out of three arguments it starts at the second and has a
    // count of 2. The subtraction cannot wrap, as number lies between 1 and the count. The view
    // runs on to the end of the list, so the later arguments are there too.
    const plat::FormatArgList rest{args->args + (number - 1), args->count - (number - 1)};
    if (!plat::FormatWide(insert, spec.c_str(), rest)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return false;
    }
    out.append(insert);
  }
  return true;
}

// Breaks lines longer than the width at their last blank, or hard at the
// width when a line has none.
std::u16string WrapLines(const std::u16string& text, size_t width) {
  // The result is built in out, and lineStart and lastBlank are positions in out, not in text.
  // Inserted breaks make the two drift apart, so neither index may be used on the source string.
  std::u16string out;
  size_t lineStart = 0;
  size_t lastBlank = std::u16string::npos;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    out.push_back(c);
    // A break already in the text starts a new line and forgets the last blank. Otherwise a later
    // overlong line could be broken at a blank of a line that is already finished.
    if (c == u'\n') {
      lineStart = out.size();
      lastBlank = std::u16string::npos;
      continue;
    }
    // Recorded before the length test, so a blank that is itself the one character too many can
    // serve as the break. With width 5, "ab cd ef" exceeds the limit at its second blank and
    // becomes "ab cd" and "ef".
    if (c == u' ') lastBlank = out.size() - 1;
    if (out.size() - lineStart > width) {
      if (lastBlank != std::u16string::npos) {
        // The break takes the blank's place, so no line begins or ends with it. The two new
        // characters start at lastBlank, hence the next line begins at lastBlank + 2 and already
        // holds whatever followed the blank.
        out.replace(lastBlank, 1, u"\r\n");
        lineStart = lastBlank + 2;
      } else {
        // No blank to break at, so the break goes in front of the character just added, which
        // becomes the first of the new line. With width 3, "abcdef" turns into "abc" and "def":
        // the d makes the fourth character and is pushed down. A width of 0 would put each
        // character on its own line, but FormatMessageW does not call with it.
        out.insert(out.size() - 1, u"\r\n");
        lineStart = out.size() - 1;
      }
      // The old position lies before the new line start, or there was none. What has moved to the
      // new line contains no blank, because the last one was used for the break.
      lastBlank = std::u16string::npos;
    }
  }
  return out;
}

// The live local blocks and their sizes. Only an address found here is
// taken for a block, so that a stale or made-up handle is answered as
// invalid without its memory being read.
struct LocalBlocks {
  // Guards sizes. It is held only around the map access and not while memory is allocated with
  // malloc or released with free.
  std::mutex lock;
  // Maps a block's address to the size the caller asked for, which can differ from the size
  // allocated: a request for 0 bytes is stored as 0.
  std::unordered_map<const void*, SIZE_T> sizes;
};

// The registry is created on first use, and the language makes that initialization happen once
// even if several threads arrive together. It is deliberately never deleted, so blocks can still
// be freed from destructors that run at exit.
LocalBlocks& TheLocalBlocks() {
  static auto* s = new LocalBlocks();  // outlives every static user
  return *s;
}

}  // namespace

// Returns the length without the terminator, or 0 on failure. Zero alone does not prove a failure:
// the source string "%0" expands to nothing and also returns 0, without an error being set.
// Inserts are typed through the FormatArgList, so Arguments may be null when the text has none or
// they are ignored.
DWORD FormatMessageW(DWORD dwFlags, LPCVOID lpSource, DWORD dwMessageId, DWORD dwLanguageId, LPWSTR lpBuffer,
                     DWORD nSize, const plat::FormatArgList* Arguments) {
  const char16_t* text = nullptr;
  // The sources are tried in a fixed order and only one is used. The caller's string wins over the
  // system tables, and these win over a module, so a call with both the module and system flags
  // gets the system text and does not reach the module error.
  if ((dwFlags & FORMAT_MESSAGE_FROM_STRING) != 0) {
    text = static_cast<const char16_t*>(lpSource);
  } else if ((dwFlags & FORMAT_MESSAGE_FROM_SYSTEM) != 0) {
    // A failed lookup has already set the reason as the last error, so it is passed on untouched.
    text = FindSystemMessage(dwMessageId, dwLanguageId);
    if (text == nullptr) return 0;
  } else if ((dwFlags & FORMAT_MESSAGE_FROM_HMODULE) != 0) {
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);  // no module carries a message table here
    return 0;
  }
  const bool allocate = (dwFlags & FORMAT_MESSAGE_ALLOCATE_BUFFER) != 0;
  // A null text means either that no source flag was given or that the source string was null.
  // Both end here together with a missing buffer.
  if (text == nullptr || lpBuffer == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // In allocate mode lpBuffer is really the address of the caller's pointer, hence the cast.
  // Clearing it before the first step that can fail leaves the caller with null after an error,
  // which LocalFree accepts.
  if (allocate) *reinterpret_cast<LPWSTR*>(lpBuffer) = nullptr;

  std::u16string out;
  // ExpandMessage has set the last error, and the partly filled out is dropped. Nothing has been
  // written to a caller's own buffer at this point.
  if (!ExpandMessage(text, dwFlags, Arguments, out)) return 0;
  const DWORD width = dwFlags & FORMAT_MESSAGE_MAX_WIDTH_MASK;
  // The full mask, 255, asks for joined lines without a limit and so is no width. The smaller
  // values from 1 to 254 are real widths. Wrapping has to follow expansion, because inserts change
  // the line lengths.
  if (width != 0 && width != FORMAT_MESSAGE_MAX_WIDTH_MASK) out = WrapLines(out, width);

  // Counts the terminator, which out.size() leaves out. The copies below use this count times
  // sizeof(WCHAR), so WCHAR must be as wide as char16_t.
  const size_t needed = out.size() + 1;
  if (allocate) {
    // In allocate mode nSize is a minimum and not a limit. A text of 5 characters needs 6, yet
    // with nSize 100 the block holds 100, the rest of it zero. The caller owns the block and
    // releases it with LocalFree.
    const size_t chars = std::max<size_t>(needed, nSize);
    auto* block = static_cast<LPWSTR>(LocalAlloc(LMEM_FIXED | LMEM_ZEROINIT, chars * sizeof(WCHAR)));
    if (block == nullptr) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return 0;
    }
    std::memcpy(block, out.c_str(), needed * sizeof(WCHAR));
    *reinterpret_cast<LPWSTR*>(lpBuffer) = block;
  } else {
    // The text has to fit together with its terminator: 5 characters need nSize 6. A shorter
    // buffer is left as it was instead of receiving a cut-off text.
    if (needed > nSize) {
      SetLastError(ERROR_INSUFFICIENT_BUFFER);
      return 0;
    }
    std::memcpy(lpBuffer, out.c_str(), needed * sizeof(WCHAR));
  }
  return static_cast<DWORD>(out.size());
}

namespace plat {

// Lets a caller walk the codes that have a text: start at index 0 and go up until the result is
// false. They come in rising order from the English table. A null code pointer also gives false,
// and code is not written in either false case.
bool SystemMessageCodeAt(size_t index, DWORD* code) {
  if (index >= std::size(kSystemMessages) || code == nullptr) return false;
  *code = kSystemMessages[index].code;
  return true;
}

}  // namespace plat

// Of the flags only LMEM_ZEROINIT changes the outcome. The returned handle is the address of the
// memory itself, and it counts as a live block once it is in the registry.
HLOCAL LocalAlloc(UINT uFlags, SIZE_T uBytes) {
  const size_t cbRaw = uBytes == 0 ? 1 : uBytes;  // every block has an address of its own
  // calloc clears the block; with malloc its contents are undefined until the caller writes them.
  void* block = (uFlags & LMEM_ZEROINIT) != 0 ? std::calloc(1, cbRaw) : std::malloc(cbRaw);
  if (block == nullptr) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  LocalBlocks& blocks = TheLocalBlocks();
  try {
    std::lock_guard<std::mutex> guard(blocks.lock);
    // Stores the requested uBytes, not cbRaw, so LocalSize answers 0 for a block asked for with 0
    // bytes although one byte stands behind it.
    blocks.sizes.emplace(block, uBytes);
  } catch (const std::bad_alloc&) {
    // Adding the entry can itself run out of memory. An unrecorded block would be rejected by
    // LocalFree and could never be released, so it is given back here and the call fails as if the
    // allocation had failed.
    std::free(block);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  return block;
}

// Null is the sign of success, and a refused handle is returned to the caller unchanged. Freeing
// null succeeds and does nothing.
HLOCAL LocalFree(HLOCAL hMem) {
  if (hMem == nullptr) return nullptr;
  LocalBlocks& blocks = TheLocalBlocks();
  {
    std::lock_guard<std::mutex> guard(blocks.lock);
    // Looking up and removing are one step under the lock, so of two threads freeing the same
    // block just one finds the entry. The other gets ERROR_INVALID_HANDLE and does not reach free.
    if (blocks.sizes.erase(hMem) == 0) {
      SetLastError(ERROR_INVALID_HANDLE);
      return hMem;
    }
  }
  // The entry must be gone before the memory is. In the opposite order another thread could be
  // given the same address by malloc while the old entry still stood; its emplace would change
  // nothing, and the erase here would then remove the record of the new block.
  std::free(hMem);
  return nullptr;
}

// A handle is already the block's address, so there is nothing to resolve or count, and null comes
// back as null.
LPVOID LocalLock(HLOCAL hMem) { return hMem; }

// Blocks never move, so every unlock leaves the block unlocked.
BOOL LocalUnlock(HLOCAL hMem) {
  // FALSE has two meanings in this Win32 call, failure or a block that is now unlocked, and the
  // last error tells them apart. Without the reset an older error would make the call look failed.
  SetLastError(NO_ERROR);
  return FALSE;
}

// Gives the size asked for at allocation. Zero is ambiguous: it stands for a null handle, a block
// requested with 0 bytes, or an unknown handle, and only the last of these sets
// ERROR_INVALID_HANDLE.
SIZE_T LocalSize(HLOCAL hMem) {
  if (hMem == nullptr) return 0;
  LocalBlocks& blocks = TheLocalBlocks();
  std::lock_guard<std::mutex> guard(blocks.lock);
  auto it = blocks.sizes.find(hMem);
  if (it == blocks.sizes.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  // The size is copied out while the guard is still held, so a LocalFree on another thread cannot
  // remove the entry during the read.
  return it->second;
}
