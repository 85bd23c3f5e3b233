#include "platform/ui/dialogos_guion.h"

#include "platform/ui/estilo_mensaje.h"

#include <QPrinter>

namespace Dialogos {

namespace {

QString Describir(const QString& texto, const QString& titulo) {
    return texto.isEmpty() ? titulo : texto;
}

bool Contiene(const QString& contiene, const QString& texto, const QString& titulo) {
    return contiene.isEmpty() || texto.contains(contiene) || titulo.contains(contiene);
}

} // namespace

Guion::Guion() : anterior_(Instalado()) {
    Instalar(this);
}

Guion::~Guion() {
    Instalar(anterior_);
}

Guion& Guion::responder(Respuesta respuesta, const QString& contiene) {
    lineas_.push_back(Linea{true, respuesta, std::nullopt, contiene});
    return *this;
}

Guion& Guion::responderTexto(const QString& texto, const QString& contiene) {
    lineas_.push_back(Linea{false, Respuesta::Aceptar, texto, contiene});
    return *this;
}

Guion& Guion::cancelar(const QString& contiene) {
    lineas_.push_back(Linea{false, Respuesta::Cancelar, std::nullopt, contiene});
    return *this;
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
                         !lineas_.front().contiene.isEmpty() &&
                         texto.contains(lineas_.front().contiene)))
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
    if (!Contiene(linea.contiene, texto, QString()))
        desajustes_ +=
            QStringLiteral("se esperaba «%1», se mostró: %2").arg(linea.contiene, texto);
    if (!forma.botones.contains(linea.respuesta)) {
        desajustes_ += QStringLiteral("la respuesta no es un botón de: ") + texto;
        return forma.escape;
    }
    return linea.respuesta;
}

std::optional<QString> Guion::respuestaTexto(Tipo tipo, const QString& texto,
                                             const QString& titulo) {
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
    if (!Contiene(linea.contiene, texto, titulo))
        desajustes_ +=
            QStringLiteral("se esperaba «%1», se mostró: %2").arg(linea.contiene, descripcion);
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

std::optional<QString> Guion::guardarFichero(const QString& titulo, const QString& ruta,
                                             const QString&) {
    return respuestaTexto(Tipo::GuardarFichero, ruta, titulo);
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
