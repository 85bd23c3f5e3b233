#include "maintenance/formato_campo.h"

#include "core/campos_entrada.h"
#include "core/propiedades_control.h"
#include "core/ventana_mantenimiento.h"

#include <QLineEdit>

namespace {

// A text box's maximum length of 0 means no limit; a line edit's largest is 32767, its default.
constexpr int kSinLimite = 32767;

} // namespace

namespace {

int Numero(QStringView texto) {
    return static_cast<int>(ValorInicial(texto));
}

} // namespace

CodigoFormato CodigoFormato::Leer(const QString& tag) {
    CodigoFormato f;
    if (tag.isEmpty())
        return f;
    f.letra = tag.front();
    f.ancho = Numero(QStringView(tag).mid(1, 2));
    f.decimales = Numero(QStringView(tag).mid(3, 2));
    f.tipoCodigo = tag.size() > 1 ? tag[1] : QChar();
    return f;
}

ParteLista ParteLista::Leer(const QString& parte) {
    ParteLista p;
    if (parte.isEmpty() || parte == u"@")
        return p;
    p.hayLista = true;
    const QStringView ancho = QStringView(parte).left(4);
    if (ancho != u"****")
        p.ancho = Numero(ancho);
    p.filas = Numero(QStringView(parte).mid(4, 2));
    p.lista = parte.mid(6);
    return p;
}

std::optional<int> LongitudMaxima(const QString& formato) {
    const CodigoFormato f = CodigoFormato::Leer(formato);
    switch (f.letra.unicode()) {
    case u'M':
    case u'L':
        return 0;
    case u'A':
    case u'C':
    case u'N':
    case u'n':
    case u'F':
        return f.ancho;
    case u'D':
    case u'S':
    case u'B':
        return f.ancho + f.decimales + 1; // and the decimal comma
    default:
        return std::nullopt;
    }
}

void DefineCampo(VentanaCampos& ventana, int ayuda, int indice, const QString& columna,
                 const QString& formato, const QString& parteLista) {
    QLineEdit* campo = ventana.Cmp(indice);
    if (!campo)
        return;
    PonerHelpContextID(campo, ayuda);
    PonerDataField(campo, columna);
    PonerTag(campo, formato + parteLista);
    PonerIndiceControl(campo, indice);
    if (const std::optional<int> longitud = LongitudMaxima(formato))
        campo->setMaxLength(*longitud > 0 ? *longitud : kSinLimite);
}
