#pragma once

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

// The lookup lists of the year folder (street types, countries, municipalities, provinces, tax
// administrations, epigraphs): reading their files, the lines the lists show, the search, and the
// answer each list gives for a chosen line. The windows only bind their controls to these.

// The lines of a lookup file (Windows-1252; CR LF or LF line ends). Empty and blank lines are
// skipped unless todas. Nothing when the file cannot be read.
std::optional<QStringList> LeerLineasTabla(const QString& ruta, bool todas = false);

// The notice of a missing lookup file: the list's first line, the full path and the advice.
QString MensajeFaltaTabla(const QString& primeraLinea, const QString& ruta);

// In alphabetical order as the lists sort: without regard to case, accented letters beside their
// plain ones, ñ after n.
void OrdenarLineas(QStringList& lineas);

// The first line from desde on that contains the text, in capitals, as written in the line (a line
// in small letters is not found); -1 when none does or the text is blank.
int BuscarLinea(const QStringList& lineas, const QString& texto, int desde);

// PROVINCIAS.TAB: "number (trimmed), two blanks, name (trimmed)".
QString LineaProvincia(const QString& linea);
// The whole PROVINCIAS.TAB cut at line breaks and tabs: part 2n-1 is the name of province n.
QStringList PartesProvincias(const QString& texto);
// The name of province n (1 to 52) from those parts; empty outside that range or the parts.
QString NombreProvincia(const QStringList& partes, int numero);

// ADMON.TAB and ADMON_IGIC.TAB: a code of two characters is a province line, any other an
// administration, listed as its code, two blanks and its name.
struct Administraciones {
    QMap<int, QString> provincias;
    QStringList lineas;
};
Administraciones LeerAdministraciones(const QStringList& lineasFichero);

// EPIGRAFE.TAB: the lines of the activity type asked ("4", the artists, lists the type-3 lines,
// which are the IAE's section 3; "3", agricultural, lists none), as the epigraph (4 characters),
// a blank and the description.
QStringList LineasEpigrafes(const QStringList& lineasFichero, const QString& tipoActividad);

// What a list answers for its chosen line: fields of the opener's window (by its name, with the
// field index and text), and the shared result text when the list answers there.
struct RespuestaLista {
    QString ventana;
    QList<QPair<int, QString>> campos;
    std::optional<QString> resultadoTabla;
};

RespuestaLista RespuestaTipoDeVia(const QString& tag, const QString& linea);
RespuestaLista RespuestaPais(const QString& tag, const QString& linea);
// Postal code;municipality;province name; (the province by the postal code's first two digits).
RespuestaLista RespuestaMunicipio(const QString& linea, const QStringList& partesProvincias);
RespuestaLista RespuestaProvincia(const QString& linea);
RespuestaLista RespuestaAdministracion(const QString& tag, const QString& linea,
                                       const QMap<int, QString>& provincias);
RespuestaLista RespuestaEpigrafe(const QString& tag, const QString& linea);
