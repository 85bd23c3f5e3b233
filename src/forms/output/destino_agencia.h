#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QUrl>
#include <utility>

// Where a produced return file is handed over to the tax agency: a page of the agency opened in
// the browser with the file's path in its address, or a post of the file's contents to one of its
// validation services. Nothing here opens or sends anything.

enum class ServidorAEAT { Presentacion, Formularios, Validacion };

enum class ValidacionAEAT { Modelo111, Modelo115, Modelo303, Servicio, Lotes, Modelo390, Informativa };

struct DestinoAEAT {
    enum class Tipo {
        Pagina,    // servidor, ruta and consulta (the file's path already in it)
        Peticion,  // a post through `validacion` to servidor and ruta
        Ninguno,   // the model is handed over by hand: nothing to open
        Error,     // a model without a destination
    };
    Tipo tipo = Tipo::Error;
    ServidorAEAT servidor = ServidorAEAT::Presentacion;
    QString ruta;
    QString consulta;
    ValidacionAEAT validacion = ValidacionAEAT::Lotes;
};

// The text of a model without a destination.
inline const QString kErrorConectarAEAT = QStringLiteral(" Error Conectar AEAT");

// The destination of a model's file by the output chosen (0 PDF, any other the telematic filing),
// whether the taxpayer files monthly, and the file's full path. `fecha` is the output's date,
// which chooses the server of the 390's validation.
DestinoAEAT DestinoAgencia(const QString& modelo, int opcion, bool mensual, const QString& ruta,
                           const QDate& fecha);

// The server and path a validation posts to; the 390's server depends on the output's year.
std::pair<ServidorAEAT, QString> DestinoValidacion(ValidacionAEAT validacion, const QDate& fecha);

// The keys and values of a validation post, in order, unencoded: `texto` is the file's text
// without its line ends, `ana` the 390's three characters. Error 13 when the 115's result is no
// amount.
using ParesPeticion = QList<std::pair<QString, QString>>;
ParesPeticion ParesValidacion(ValidacionAEAT validacion, const QString& modelo,
                              const QString& texto, const QString& ana = QString());

// The file's text as the posts read it: Windows-1252, with every CR LF removed.
QString TextoParaValidacion(const QByteArray& fichero);

// The post's body: key=value pairs joined by "&", every value encoded by CodificarUrl.
QByteArray CuerpoPeticion(const ParesPeticion& pares);

// The agency's public host, which serves its filing, its forms and its validations.
inline const QString kServidorAEATPorDefecto = QStringLiteral("sede.agenciatributaria.gob.es");

// The host names of the agency's servers, from [General] of VUB.INI; a key that is not there reads
// as the agency's public host, and one left empty as not configured.
struct ServidoresAEAT {
    QString presentacion;
    QString formularios;
    QString validacion;
};
ServidoresAEAT LeerServidoresAEAT();
// The INI key of a server's host.
QString ClaveServidorAEAT(ServidorAEAT servidor);

// The https address of a path and query on a server (to be opened as url.toEncoded(): the file's
// path stays percent-encoded); an empty address and the message when the
// server's host is not configured (or names another scheme than https).
struct DireccionAEAT {
    QUrl url;
    QString error;
};
DireccionAEAT DireccionEnServidor(const ServidoresAEAT& servidores, ServidorAEAT servidor,
                                  const QString& ruta, const QString& consulta = QString());

// The local page that hands a post to the user: the model, the file and the target, and a button
// that posts the keys and values, in order, as Windows-1252. No script; every text escaped.
// Windows-1252 bytes, to be written owner-only in the scratch folder and shown in the browser.
QByteArray PaginaPeticion(const QString& modelo, const QString& fichero, const QUrl& destino,
                          const ParesPeticion& pares);
