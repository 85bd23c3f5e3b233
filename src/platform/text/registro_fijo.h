#pragma once

#include "platform/text/importe.h"

#include <QString>
#include <QStringList>
#include <optional>

// A fixed-width record of a telematic file: fields put at their 1-based positions, texts cleaned
// as the agency's designs want them. The one buffer of the informative returns' record writers.
class RegistroFijo {
public:
    explicit RegistroFijo(int longitud) : texto_(longitud, u' ') {}
    // The value as it is, cut or filled with blanks on the right to the field's length.
    void poner(int posicion, int longitud, const QString& valor) {
        texto_.replace(posicion - 1, longitud, valor.leftJustified(longitud, u' ', true));
    }
    // A text field: capitals without accents (TextoTelematico).
    void texto(int posicion, int longitud, const QString& valor);
    // Right-aligned and zero-filled, as the designs write NIFs and numbers.
    void ceros(int posicion, int longitud, const QString& valor);
    const QString& texto() const { return texto_; }

private:
    QString texto_;
};

// A field over its 1-based positions of a line already laid out: the text cut to the field's
// length; a shorter one leaves the rest of the field as it was.
inline void PonerEnLinea(QString& linea, int posicion, int longitud, const QString& texto) {
    const QString t = texto.left(longitud);
    linea.replace(posicion - 1, t.size(), t);
}

// A NIF as the designs write it: trimmed, without blanks, right-aligned with zeros in front.
// One of more than nine characters (NifLargo) is never cut to the field: it leaves the field
// blank, and its writer names it.
QString NifRegistro(const QString& nif);
bool NifLargo(const QString& nif);

// A number typed as text for a numeric field of the designs (a telephone, the number of an
// earlier declaration): its digits, with the blanks and dots that group them dropped,
// zero-filled to the field's length. Nothing when another character remains or the digits do
// not fit: a file carrying either would be refused.
std::optional<QString> CifrasRegistro(const QString& texto, int longitud);
// What stops the declarant's record of an informative return: a telephone that is no number of
// up to nine digits, or the number of the declaration it completes or replaces (empty when it
// is none) that is no number of up to thirteen. One sentence each, naming the field and the value.
QStringList ErroresDeclarante(const QString& telefono, const QString& declaracionAnterior);

// A province code of the designs' list, 01 to 52 (the provinces and the two autonomous cities),
// written with or without its leading zero.
bool ProvinciaRegistro(const QString& provincia);
// The two letters a community NIF begins with in the designs' table of member states (Greece
// "EL", not its country code "GR"): another member state's, never Spain's. Croatia, a member
// since 2013, is in though the 2016 table leaves it out.
bool CodigoPaisComunitario(const QString& codigo);
// A postal code as the designs' five-character fields take it: five digits, the first two a
// province's. The check says which rule a code fails, and the messages say it in words.
enum class FalloCodigoPostal { Ninguno, Cifras, Provincia };
FalloCodigoPostal ComprobarCodigoPostal(const QString& codigoPostal);
inline bool CodigoPostalRegistro(const QString& codigoPostal) {
    return ComprobarCodigoPostal(codigoPostal) == FalloCodigoPostal::Ninguno;
}
// "no tiene cinco cifras", or that its first two digits are no province's; empty for none.
QString MotivoCodigoPostal(FalloCodigoPostal fallo);

// A telephone's digits: the blanks and signs typed between them ("-", ".", "*", "(", ")", "/")
// left out, any other character kept.
QString CifrasTelefono(const QString& telefono);
// A telephone in the designs' numeric field of that width: its digits, as many as the field
// holds; zeros without one. One that holds another character, or more or fewer digits, gives no
// text and the reason in words ("tiene más de 9 cifras", "tiene menos de 9 cifras").
struct TelefonoFichero {
    QString texto;
    QString fallo;
};
TelefonoFichero FormatoTelefonoFichero(const QString& telefono, int longitud = 9);

// An amount in a field of that width: rounded once, half away from zero, to the decimals; with
// the sign position first ("N" for a negative, a blank otherwise) when conSigno. An amount whose
// digits do not fit, or a negative one in a field without sign, gives no text.
struct ImporteFichero {
    enum class Fallo { Ninguno, Ancho, Negativo };
    QString texto;
    Fallo fallo = Fallo::Ninguno;
};
ImporteFichero FormatoImporteFichero(Importe valor, bool conSigno, int longitud, int decimales);
