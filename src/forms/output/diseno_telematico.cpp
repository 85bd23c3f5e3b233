#include "forms/output/diseno_telematico.h"

#include "core/rutinas_gen.h"
#include "forms/engine/empaquetado_diseno.h"
#include "forms/engine/errores_impreso.h"
#include "platform/sistema/directorios.h"

#include <QFile>
#include <cerrno>

namespace {

QString RecortarBlancos(const QString& texto) {
    qsizetype i = 0;
    qsizetype f = texto.size();
    while (i < f && texto[i] == u' ') ++i;
    while (f > i && texto[f - 1] == u' ') --f;
    return texto.mid(i, f - i);
}

} // namespace

LineaDisenoTelematico::LineaDisenoTelematico(QString nombreLinea, QStringList atributosLinea)
    : nombre(std::move(nombreLinea)), atributos(std::move(atributosLinea)) {
    numero_ = atributos.value(0).trimmed().toInt();
    codigo_ = texto(3).trimmed();
    tipo_ = texto(4).trimmed();
    casilla_ = entero(5);
    casilla7_ = entero(7);
    omitida_ = entero(8) != 0;
    casilla9_ = entero(9);
    inicio_ = entero(12);
    longitud_ = entero(13);
    hojaOrigen_ = entero(14);
}

int LineaDisenoTelematico::entero(int i) const {
    return QString(u'0' + atributos.value(i).trimmed()).toInt();
}

const std::vector<LineaDisenoTelematico>& DisenoTelematico::lineas(int pagina) const {
    static const std::vector<LineaDisenoTelematico> kVacia;
    if (pagina < 1 || pagina > paginas()) return kVacia;
    return paginas_[pagina - 1];
}

DisenoTelematico DisenoTelematico::Leer(const QString& desempaquetado, int paginas) {
    DisenoTelematico diseno;
    diseno.paginas_.resize(std::max(paginas, 0));
    for (int p = 1; p <= paginas; ++p) {
        const QString seccion = TextoEntreMarcas(
            desempaquetado, QStringLiteral("Hoja ") + QString::number(p) + QStringLiteral("]\r\n"),
            QStringLiteral("\r\n["));
        if (seccion.isEmpty()) continue;
        auto& lineas = diseno.paginas_[p - 1];
        // Every line is read, the last of a section too: the sections end at the next head, with
        // or without an empty line before it.
        const QStringList piezas = seccion.split(QStringLiteral("\r\n"));
        for (qsizetype i = 0; i < piezas.size(); ++i) {
            const QString& pieza = piezas[i];
            if (pieza.trimmed().isEmpty()) {
                if (i + 1 == piezas.size()) break;
                lineas.push_back({}); // a blank line ends the page's lines
                continue;
            }
            const qsizetype igual = pieza.indexOf(u'=');
            const QStringList atributos =
                igual < 0 ? QStringList() : DividirTexto(pieza.mid(igual + 1), QStringLiteral(","));
            if (igual < 0 || atributos.size() < 15)
                throw ErrorSistema(ErroresImpreso::TiposNoCoinciden,
                                   QStringLiteral("Línea de diseño incorrecta (hoja %1, línea %2): %3")
                                       .arg(p)
                                       .arg(i + 1)
                                       .arg(pieza));
            lineas.emplace_back(pieza.left(igual), atributos);
        }
    }
    return diseno;
}

QString RutaDisenoTelematico(const QString& carpeta, const QString& modelo) {
    return Directorios::BuscarSinMayusculas(carpeta, modelo + QStringLiteral("_Pdf"));
}

DisenoTelematico CargarDisenoTelematico(const QString& ruta, int paginas) {
    const QByteArray empaquetado = LeerUltimaLinea(ruta);
    return DisenoTelematico::Leer(QString::fromLatin1(DesempaquetarDiseno(empaquetado)), paginas);
}

QByteArray LeerUltimaLinea(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) throw ErrorDeSistema(f.exists() ? EACCES : ENOENT, ruta);
    QByteArray todo = f.readAll();
    if (todo.endsWith("\r\n"))
        todo.chop(2);
    else if (todo.endsWith('\n') || todo.endsWith('\r'))
        todo.chop(1);
    const qsizetype salto = std::max(todo.lastIndexOf('\n'), todo.lastIndexOf('\r'));
    return salto < 0 ? todo : todo.mid(salto + 1);
}

QString TextoEntreMarcas(const QString& texto, const QString& inicio, const QString& fin) {
    const qsizetype p = texto.indexOf(inicio);
    if (p < 0) return QString();
    const qsizetype desde = p + inicio.size();
    const qsizetype f = fin.isEmpty() ? -1 : texto.indexOf(fin, desde);
    return RecortarBlancos(f < 0 ? texto.mid(desde) : texto.mid(desde, f - desde));
}

QStringList DividirTexto(const QString& texto, const QString& delimitador) {
    if (texto.isEmpty()) return {};
    return texto.split(delimitador);
}

QString QuitarBlancosPuntos(const QString& texto) {
    QString r;
    r.reserve(texto.size());
    for (const QChar c : texto)
        if (c != u' ' && c != u'.') r.append(c);
    return r;
}
