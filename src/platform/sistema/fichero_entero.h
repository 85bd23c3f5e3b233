#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

class QCryptographicHash;
class QIODevice;

// Every file the program writes whole (telematic files, PDFs, spreadsheets, backups, INI and work
// files) goes through FicheroEntero: the file at the destination is either the old one, untouched,
// or the new one, complete and on the disk. A full disk never costs a good file.

// What the user is told about a failed file operation (its errno): one sentence ending in a full
// stop, such as "No hay espacio suficiente en el disco.".
QString MotivoFalloFichero(int codigo);

// How a write ended: codigo is 0 when the file is in place, else the errno of the step that failed.
struct ResultadoFichero {
    int codigo = 0;
    QString motivo; // MotivoFalloFichero(codigo); empty when grabado
    bool grabado() const { return codigo == 0; }
};

// A file written whole or not at all. The bytes go to a new temporary file beside the destination,
// created exclusively with the mode given (owner-only unless told otherwise, whatever the umask);
// every write, the flush and the close are checked and the file is synced to the disk before it
// is renamed over the destination, and the directory after. A link standing at the destination is
// replaced, never written through. On any failure, and when the object goes unfinished, the
// temporary is removed and the destination keeps what it held.
class FicheroEntero {
public:
    explicit FicheroEntero(const QString& destino, int modo = 0600);
    ~FicheroEntero();
    FicheroEntero(const FicheroEntero&) = delete;
    FicheroEntero& operator=(const FicheroEntero&) = delete;

    // False when the temporary could not be made; resultado() says why.
    bool abierto() const { return fd_ >= 0; }
    // False once any write has failed; later writes do nothing.
    bool escribir(const QByteArray& bytes);
    bool escribir(const char* datos, qint64 tamano);
    // Writes the whole of another file; a failure to read it is kept like a failed write.
    bool copiarDe(const QString& origen);
    // Writes what is left to read of an open file, a block at a time however large it is; with
    // suma, each block is also hashed as it is written, so that the sum is that of the bytes
    // written. The descriptor stays open.
    bool copiarDe(int origen, QCryptographicHash* suma = nullptr);
    // The temporary as an open device, for writers over a QIODevice (QPdfWriter). Its writes are
    // checked like escribir's, and it may be closed by the writer.
    QIODevice& dispositivo();
    // The temporary's path, for writers that need a file name (libxlsxwriter, the database copy):
    // they write that very file or put a new one in its place.
    QString rutaTemporal();

    // Puts the file in place of the destination. On failure nothing has changed at the destination.
    ResultadoFichero terminar();
    // Puts the file in place only when no file stands at the destination; when one does, it is kept
    // and the answer is still a success (someone else has made it meanwhile).
    ResultadoFichero terminarSinReemplazar();

    const ResultadoFichero& resultado() const { return resultado_; }

private:
    class Dispositivo;

    bool fallar(int codigo);
    bool cerrarTemporal();
    bool ponerEnSuSitio(bool reemplazar);
    void descartar();

    QByteArray destino_;
    QByteArray temporal_;
    int modo_;
    int fd_ = -1;
    bool rutaCedida_ = false;
    bool terminado_ = false;
    ResultadoFichero resultado_;
    std::unique_ptr<QIODevice> dispositivo_;
};

// Removes the temporaries that writers of that destination left when their process was killed
// before they could put the file in place.
void BorrarTemporalesDe(const QString& destino);
// The same for the file of that name in the folder open as carpeta.
void BorrarTemporalesEn(int carpeta, const QString& nombre);
// Whether the file at ruta would be taken for one of those temporaries.
bool EsTemporalDe(const QString& ruta, const QString& destino);

// Makes the renames and removals in a folder last.
void SincronizarCarpeta(const QString& carpeta);

// The bytes as the whole file at destino, through FicheroEntero.
ResultadoFichero GrabarFicheroEntero(const QString& destino, const QByteArray& bytes,
                                     int modo = 0600);

// The file at ruta opened for reading (a descriptor to close), or -1 with errno set: a pipe, a
// device or a folder in its name is no file, and is never waited on. Without enlaces, a link is not
// followed (ELOOP).
int AbrirFicheroParaLeer(const QString& ruta, bool enlaces = true);
// The permission bits of what fd has open, opened without waiting (O_NONBLOCK), when it is a file,
// which from then on is read waiting as any file is; -1 with errno set (EISDIR for a folder,
// EINVAL for a pipe or a device) for anything else.
int ModoSiEsFichero(int fd);

// The SHA-256 of a file's bytes, read a block at a time however large the file; empty when it
// cannot be read whole, or is no file. Without enlaces, a link is not followed: it cannot be read.
QByteArray SumaSha256(const QString& ruta, bool enlaces = true);
// The same of what is left to read of an open file; the descriptor stays open.
QByteArray SumaSha256(int fd);
