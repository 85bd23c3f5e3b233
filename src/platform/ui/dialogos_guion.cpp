#include "platform/ui/dialogos_guion.h"

#include "platform/ui/estilo_mensaje.h"

#include <QPrinter>
#include <QRegularExpression>

namespace Dialogos {

namespace {

QString Describir(const QString& texto, const QString& titulo) {
    return texto.isEmpty() ? titulo : texto;
}

// What a line's expected text is compared with: a dialog shows no text of its own but its title
// (its texto is the proposed path).
QString Visible(Guion::Tipo tipo, const QString& texto, const QString& titulo) {
    return tipo == Guion::Tipo::Mensaje || tipo == Guion::Tipo::Entrada ? texto : titulo;
}

// The filter of filtros ("PDF (*.pdf);;Texto (*.txt)") one of whose patterns the name matches,
// without regard to case; else the first.
QString FiltroDelNombre(const QString& filtros, const QString& ruta) {
    const QStringList lista = filtros.split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    const QString nombre = ruta.section(u'/', -1);
    for (const QString& filtro : lista) {
        const qsizetype abre = filtro.lastIndexOf(u'(');
        const qsizetype cierra = filtro.lastIndexOf(u')');
        if (abre < 0 || cierra < abre) continue;
        for (const QString& patron :
             filtro.mid(abre + 1, cierra - abre - 1).split(u' ', Qt::SkipEmptyParts)) {
            const QRegularExpression re(
                QRegularExpression::wildcardToRegularExpression(patron),
                QRegularExpression::CaseInsensitiveOption);
            if (re.match(nombre).hasMatch()) return filtro;
        }
    }
    return lista.value(0);
}

} // namespace

Guion::Guion() : anterior_(Instalado()) {
    Instalar(this);
}

Guion::~Guion() {
    Instalar(anterior_);
}

bool Guion::Linea::nombra(const QString& visto) const {
    return mostrado.isEmpty() || (parte ? visto.contains(mostrado) : visto == mostrado);
}

Guion& Guion::responder(Respuesta respuesta, const QString& mostrado, Caja caja) {
    lineas_.push_back(Linea{true, respuesta, std::nullopt, mostrado, false, std::move(caja)});
    return *this;
}

Guion& Guion::responderParte(Respuesta respuesta, const QString& parte, Caja caja) {
    lineas_.push_back(Linea{true, respuesta, std::nullopt, parte, true, std::move(caja)});
    return *this;
}

Guion& Guion::responderTexto(const QString& texto, const QString& mostrado, Caja caja) {
    lineas_.push_back(Linea{false, Respuesta::Aceptar, texto, mostrado, false, std::move(caja)});
    return *this;
}

Guion& Guion::responderTextoParte(const QString& texto, const QString& parte, Caja caja) {
    lineas_.push_back(Linea{false, Respuesta::Aceptar, texto, parte, true, std::move(caja)});
    return *this;
}

Guion& Guion::responderFichero(const QString& ruta, const QString& filtro, const QString& mostrado,
                               Caja caja) {
    Linea linea{false, Respuesta::Aceptar, ruta, mostrado, false, std::move(caja)};
    linea.filtro = filtro;
    lineas_.push_back(std::move(linea));
    return *this;
}

Guion& Guion::cancelar(const QString& mostrado, Caja caja) {
    lineas_.push_back(
        Linea{false, Respuesta::Cancelar, std::nullopt, mostrado, false, std::move(caja)});
    return *this;
}

Guion& Guion::cancelarParte(const QString& parte, Caja caja) {
    lineas_.push_back(
        Linea{false, Respuesta::Cancelar, std::nullopt, parte, true, std::move(caja)});
    return *this;
}

void Guion::comprobarCaja(const Linea& linea, const QString& titulo, std::optional<int> estilo,
                          const QString& descripcion) {
    if (linea.caja.titulo && *linea.caja.titulo != titulo)
        desajustes_ += QStringLiteral("se esperaba el título «%1», se mostró «%2»: %3")
                           .arg(*linea.caja.titulo, titulo, descripcion);
    if (linea.caja.estilo && linea.caja.estilo != estilo)
        desajustes_ += QStringLiteral("se esperaba el estilo %1, se mostró %2: %3")
                           .arg(*linea.caja.estilo)
                           .arg(estilo ? QString::number(*estilo) : QStringLiteral("ninguno"),
                                descripcion);
}

void Guion::ponerImpresoras(QList<Impresora> impresoras) {
    impresoras_ = std::move(impresoras);
}

QStringList Guion::textos() const {
    QStringList lista;
    for (const Mostrado& mostrado : mostrados_)
        lista += mostrado.texto;
    return lista;
}

bool Guion::agotado() const {
    return lineas_.empty() && sinGuion_.isEmpty() && desajustes_.isEmpty();
}

Respuesta Guion::mensaje(const QString& texto, int estilo, const QString& titulo) {
    mostrados_ += Mostrado{Tipo::Mensaje, texto, titulo, estilo};
    const EstiloMensaje forma = DescomponerEstilo(estilo);
    const bool soloAceptar = forma.botones == QList<Respuesta>{Respuesta::Aceptar};
    const bool hayLinea = !lineas_.empty();
    // A notice takes a line only when the line names it; otherwise the line waits for the box
    // it was written for.
    if (soloAceptar && !(hayLinea && lineas_.front().esMensaje &&
                         !lineas_.front().mostrado.isEmpty() && lineas_.front().nombra(texto)))
        return Respuesta::Aceptar;
    if (!hayLinea) {
        sinGuion_ += texto;
        return forma.escape;
    }
    const Linea linea = lineas_.front();
    lineas_.pop_front();
    if (!linea.esMensaje) {
        desajustes_ += QStringLiteral("se esperaba un diálogo, se mostró: ") + texto;
        return forma.escape;
    }
    if (!linea.nombra(texto))
        desajustes_ += QStringLiteral("se esperaba «%1», se mostró: %2").arg(linea.mostrado, texto);
    comprobarCaja(linea, titulo, estilo, texto);
    if (!forma.botones.contains(linea.respuesta)) {
        desajustes_ += QStringLiteral("la respuesta no es un botón de: ") + texto;
        return forma.escape;
    }
    return linea.respuesta;
}

std::optional<QString> Guion::respuestaTexto(Tipo tipo, const QString& texto,
                                             const QString& titulo,
                                             std::optional<QString>* filtro) {
    mostrados_ += Mostrado{tipo, texto, titulo, 0};
    const QString descripcion = Describir(texto, titulo);
    if (lineas_.empty()) {
        sinGuion_ += descripcion;
        return std::nullopt;
    }
    const Linea linea = lineas_.front();
    lineas_.pop_front();
    if (linea.esMensaje) {
        desajustes_ += QStringLiteral("se esperaba un mensaje, se mostró: ") + descripcion;
        return std::nullopt;
    }
    const QString visto = Visible(tipo, texto, titulo);
    if (!linea.nombra(visto))
        desajustes_ += QStringLiteral("se esperaba «%1», se mostró: %2").arg(linea.mostrado, visto);
    comprobarCaja(linea, titulo, std::nullopt, descripcion);
    if (filtro) *filtro = linea.filtro;
    return linea.texto;
}

std::optional<QString> Guion::entrada(const QString& pregunta, const QString& titulo,
                                      const QString&) {
    return respuestaTexto(Tipo::Entrada, pregunta, titulo);
}

std::optional<QString> Guion::abrirFichero(const QString& titulo, const QString& directorio,
                                           const QString&) {
    return respuestaTexto(Tipo::AbrirFichero, directorio, titulo);
}

std::optional<FicheroElegido> Guion::guardarFichero(const QString& titulo, const QString& ruta,
                                                    const QString& filtros) {
    std::optional<QString> filtro;
    const std::optional<QString> elegida =
        respuestaTexto(Tipo::GuardarFichero, ruta, titulo, &filtro);
    if (!elegida) return std::nullopt;
    return FicheroElegido{*elegida, filtro ? *filtro : FiltroDelNombre(filtros, *elegida)};
}

std::optional<QString> Guion::elegirDirectorio(const QString& titulo, const QString& directorio) {
    std::optional<QString> elegido = respuestaTexto(Tipo::Directorio, directorio, titulo);
    // Answered as the interactive dialog answers it.
    if (elegido && !elegido->isEmpty() && !elegido->endsWith(u'/'))
        *elegido += u'/';
    return elegido;
}

std::optional<QString> Guion::elegirImpresora(const QString& titulo) {
    return respuestaTexto(Tipo::Impresora, QString(), titulo);
}

bool Guion::dialogoImprimir(QPrinter& impresora, const QString& titulo, int paginas) {
    const std::optional<QString> elegida = respuestaTexto(Tipo::Imprimir, QString(), titulo);
    if (!elegida) return false;
    if (elegida->endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) {
        impresora.setOutputFormat(QPrinter::PdfFormat);
        impresora.setOutputFileName(*elegida);
    } else if (!elegida->isEmpty()) {
        impresora.setPrinterName(*elegida);
    }
    // Every page, as the dialog proposes it.
    impresora.setPrintRange(QPrinter::AllPages);
    impresora.setFromTo(paginas > 0 ? 1 : 0, paginas > 0 ? paginas : 0);
    return true;
}

QList<Impresora> Guion::impresoras() {
    return impresoras_;
}

} // namespace Dialogos
