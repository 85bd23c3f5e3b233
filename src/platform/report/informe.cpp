#include "platform/report/informe.h"

namespace Informes {

Elemento& Banda::anadir(Elemento::Tipo tipo, double x, double ancho, const QString& texto) {
    Elemento& e = elementos_.emplace_back(tipo, x, ancho);
    e.texto_ = texto;
    return e;
}

Elemento& Banda::texto(const QString& texto, double x, double ancho) {
    return anadir(Elemento::Tipo::Texto, x, ancho, texto);
}

Elemento& Banda::campo(const QString& campo, double x, double ancho) {
    return anadir(Elemento::Tipo::Campo, x, ancho, campo);
}

Elemento& Banda::calculado(std::function<QVariant(const Fila&)> funcion, double x, double ancho) {
    Elemento& e = anadir(Elemento::Tipo::Calculado, x, ancho, QString());
    e.funcion_ = std::move(funcion);
    return e;
}

Elemento& Banda::valor(const QVariant& valor, double x, double ancho) {
    Elemento& e = anadir(Elemento::Tipo::Valor, x, ancho, QString());
    e.valor_ = valor;
    return e;
}

Elemento& Banda::total(const QString& campo, double x, double ancho) {
    return anadir(Elemento::Tipo::Total, x, ancho, campo);
}

Elemento& Banda::acumulado(const QString& campo, double x, double ancho) {
    return anadir(Elemento::Tipo::Acumulado, x, ancho, campo);
}

Elemento& Banda::cuenta(double x, double ancho) {
    return anadir(Elemento::Tipo::Cuenta, x, ancho, QString());
}

Elemento& Banda::pagina(double x, double ancho, const QString& plantilla) {
    return anadir(Elemento::Tipo::Pagina, x, ancho, plantilla);
}

Elemento& Banda::linea(double x, double ancho) {
    return anadir(Elemento::Tipo::Linea, x, ancho, QString());
}

Elemento& Banda::marco(double x, double ancho) {
    return anadir(Elemento::Tipo::Marco, x, ancho, QString());
}

Grupo& Informe::agruparPor(const QString& campo) {
    return grupos_.emplace_back(campo, [campo](const Fila& fila) { return fila.valor(campo); });
}

Grupo& Informe::agruparPor(std::function<QVariant(const Fila&)> clave) {
    return grupos_.emplace_back(QString(), std::move(clave));
}

const Banda& Informe::banda(TipoBanda tipo, int nivel) const {
    switch (tipo) {
    case TipoBanda::CabeceraInforme:
        return cabeceraInforme_;
    case TipoBanda::CabeceraPagina:
        return cabeceraPagina_;
    case TipoBanda::CabeceraGrupo:
        return grupos_.at(static_cast<size_t>(nivel)).cabecera();
    case TipoBanda::Detalle:
        return detalle_;
    case TipoBanda::PieGrupo:
        return grupos_.at(static_cast<size_t>(nivel)).pie();
    case TipoBanda::PiePagina:
        return piePagina_;
    case TipoBanda::PieInforme:
        break;
    }
    return pieInforme_;
}

QSizeF Informe::tamanoMm() const {
    const QSizeF tamano = tamano_.size(QPageSize::Millimeter);
    return orientacion_ == QPageLayout::Landscape ? tamano.transposed() : tamano;
}

double Informe::anchoUtil() const {
    return tamanoMm().width() - margenes_.left() - margenes_.right();
}

} // namespace Informes
