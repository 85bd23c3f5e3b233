#include "forms/output/telematico_340.h"

#include "core/globales.h"
#include "core/tratar_error.h"
#include "forms/engine/impreso_cargado.h"
#include "forms/engine/lenguaje_calculo.h"
#include "forms/import/casillas_importacion.h"
#include "forms/import/importar_340.h"
#include "platform/error_sistema.h"
#include "platform/text/cp1252.h"
#include "platform/text/listas_diseno.h"
#include "platform/text/registro_fijo.h"
#include "platform/text/texto_telematico.h"
#include "platform/ui/dialogos.h"

#include <QFile>
#include <cstdlib>

namespace {

constexpr int kLongitud = 500;

QString Texto(const ImpresoCargado& impreso, int casilla) {
    return impreso.campo(1, casilla).ValorAlfa;
}

// An amount of the detail lines in cents: the sign ("N" or blank) and the digits.
qint64 CentimosDe(const QString& linea, int posicion, int longitud) {
    const QString campo = linea.mid(posicion - 1, longitud);
    if (campo.size() < longitud) return 0;
    const qint64 v = campo.mid(1).toLongLong();
    return campo[0] == u'N' ? -v : v;
}

// Sign and 17 digits, the last two the cents.
QString Suma18(qint64 centimos) {
    return (centimos < 0 ? u'N' : u' ') +
           QString::number(std::llabs(centimos)).rightJustified(17, u'0').right(17);
}

QString Anyo() {
    return QString::number(kAnyoFiscal);
}

// Page 1's boxes read by the rules of the file: the marks, the earlier declaration's number.
constexpr int kComplementaria = 6, kSustitutiva = 7, kAnterior = 8;

QString CasillaHoja1(const char* rotulo) {
    return QStringLiteral("La casilla «%1» de la hoja 1").arg(QString::fromUtf8(rotulo));
}

// A mark of page 1 as the record writes it: its "X" (either case) or nothing. Any other text is
// never a yes: named in errores when they are asked for.
bool Marca(const ImpresoCargado& impreso, int casilla, QStringList* errores = nullptr) {
    QStringList descartados;
    return MarcaCasilla(Texto(impreso, casilla), u'X',
                        CasillaHoja1(casilla == kComplementaria ? "Declaración complementaria"
                                                                : "Declaración sustitutiva"),
                        errores ? *errores : descartados);
}

} // namespace

Detalle340 CompletarDetalle340(const QStringList& lineas, const QString& nif) {
    Detalle340 d;
    d.registros.reserve(lineas.size());
    const QString cabecera = QStringLiteral("2340") + Anyo() + TextoTelematico(nif, 9);
    for (QString l : lineas) {
        if (l.size() < kLongitud) l.append(QString(kLongitud - l.size(), u' '));
        l.truncate(kLongitud);
        l.replace(0, cabecera.size(), cabecera);
        d.bases += CentimosDe(l, 122, 14);
        d.cuotas += CentimosDe(l, 136, 14);
        d.totales += CentimosDe(l, 150, 14);
        d.registros.append(l);
    }
    d.numero = d.registros.size();
    return d;
}

QString RegistroDeclarante340(const ImpresoCargado& impreso, const Detalle340& detalle) {
    QString r(kLongitud, u' ');
    PonerEnLinea(r, 1, 8, QStringLiteral("1340") + Anyo());
    PonerEnLinea(r, 9, 9, TextoTelematico(Texto(impreso, 0), 9));
    // The box shows the form's "Apellidos, Nombre"; the file names him as the design does.
    const RegistroDatos* titular = impreso.contexto.contribuyente;
    const QString nombre = titular ? NombreDelContribuyente(*titular, true)
                                   : NombreTelematico(Texto(impreso, 1), NifDeEntidad(Texto(impreso, 0)));
    PonerEnLinea(r, 18, 40, TextoTelematico(nombre, 40));
    PonerEnLinea(r, 58, 1, QStringLiteral("T"));
    // A numeric field: zeros without a telephone; one that is no number is refused before.
    PonerEnLinea(r, 59, 9, FormatoTelefonoFichero(Texto(impreso, 2)).texto);
    PonerEnLinea(r, 68, 40, TextoTelematico(NombreTelematico(Texto(impreso, 3)), 40));
    PonerEnLinea(r, 108, 7, QStringLiteral("340") + Anyo());
    const QString p1 = Texto(impreso, 45).trimmed().left(1);
    const QString p2 = Texto(impreso, 46).trimmed().left(1);
    QString periodo;
    if (p2 == u"T") {
        static const char* const kMeses[] = {"03", "06", "09", "12"};
        const int t = p1.toInt();
        periodo = t >= 1 && t <= 4 ? QString::fromLatin1(kMeses[t - 1]) : QStringLiteral("  ");
    } else {
        periodo = p1.leftJustified(1, u' ') + p2.leftJustified(1, u' ');
    }
    PonerEnLinea(r, 115, 2, periodo);
    PonerEnLinea(r, 117, 4, QStringLiteral("0001"));
    if (Marca(impreso, kComplementaria)) PonerEnLinea(r, 121, 1, QStringLiteral("C"));
    if (Marca(impreso, kSustitutiva)) PonerEnLinea(r, 122, 1, QStringLiteral("S"));
    // The number as typed: a negative one keeps its "N" and is refused before any file is written.
    const qint64 anterior = std::llround(impreso.campo(1, kAnterior).ValorNume);
    QString numero = QString::number(std::llabs(anterior)).rightJustified(13, u'0').right(13);
    if (anterior < 0) numero[0] = u'N';
    PonerEnLinea(r, 123, 13, numero);
    PonerEnLinea(r, 136, 1, p1.leftJustified(1, u' '));
    PonerEnLinea(r, 137, 1, p2.leftJustified(1, u' '));
    PonerEnLinea(r, 138, 9, QString::number(detalle.numero).rightJustified(9, u'0').right(9));
    PonerEnLinea(r, 147, 18, Suma18(detalle.bases));
    PonerEnLinea(r, 165, 18, Suma18(detalle.cuotas));
    PonerEnLinea(r, 183, 18, Suma18(detalle.totales));
    PonerEnLinea(r, 391, 9, TextoTelematico(Texto(impreso, 4), 9));
    return r;
}

ResultadoTelematico Omple340(const PeticionTelematica& peticion, EntornoTelematico& entorno) {
    const ImpresoCargado& impreso = *entorno.impreso;
    const QString ruta = FicheroTrabajo340(entorno.carpetaTrabajo, entorno.codigo, peticion.periodo);
    if (!QFile::exists(ruta)) {
        Dialogos::Mensaje(QStringLiteral("Se ha de efectuar una importación de datos antes de "
                                         "imprimir el modelo 340."),
                          Dialogos::Icono::Informacion, QStringLiteral("Información"));
        return {};
    }
    const auto lineas = ConReintento(
        QStringLiteral("Imprimir"), QStringLiteral("Omple340"), QStringLiteral("340Pre.las"), [&] {
            QFile f(ruta);
            if (!f.open(QIODevice::ReadOnly))
                throw ErrorSistema(ErroresFichero::FicheroNoEncontrado, f.errorString());
            QStringList r;
            for (QByteArray l : f.readAll().split('\n')) {
                if (l.endsWith('\r')) l.chop(1);
                if (!l.isEmpty()) r.append(DecodificarCp1252(l));
            }
            return r;
        });
    if (!lineas) return {};
    const QString nif = Texto(impreso, 0).trimmed();
    QStringList errores;
    // A file without its declarant would be refused whole.
    if (nif.isEmpty()) errores.append(QStringLiteral("Falta el NIF del declarante (hoja 1, «NIF»)"));
    errores += ErroresDeclarante(Texto(impreso, 2), QString());
    // A box refused as typed leaves its field out of the design's rules, which would name it again.
    RegistroConLugar declarante{QString(), QStringLiteral("hoja 1")};
    // Never cut to the nine characters of its field.
    if (NifLargo(nif)) {
        errores.append(QStringLiteral("El NIF «%1» del declarante tiene más de nueve caracteres.").arg(nif));
        declarante.rechazadas.append(9);
    }
    const auto marca = [&](int casilla, int posicion) {
        const qsizetype antes = errores.size();
        Marca(impreso, casilla, &errores);
        if (errores.size() > antes) declarante.rechazadas.append(posicion);
    };
    marca(kComplementaria, 121);
    marca(kSustitutiva, 122);
    // The number of the earlier declaration is a field of 13 digits, without sign.
    if (const qint64 anterior = std::llround(impreso.campo(1, kAnterior).ValorNume);
        anterior < 0 || anterior >= 10'000'000'000'000) {
        errores.append(QStringLiteral("%1 tiene «%2»: el diseño de la AEAT sólo admite un número de 13 cifras "
                                      "como máximo, sin signo.")
                           .arg(CasillaHoja1("Número identificativo de la declaración anterior"))
                           .arg(anterior));
        declarante.rechazadas.append(123);
    }
    const Detalle340 detalle = CompletarDetalle340(*lineas, nif);
    declarante.registro = RegistroDeclarante340(impreso, detalle);
    // The design's lists and rules between the declarant's fields (data/forms/340/listas.txt).
    errores += ComprobarListasDiseno(QStringLiteral("340"), {declarante});
    QStringList registros{declarante.registro};
    registros += detalle.registros;
    // Terminar ends the last line; the others end here.
    return EscritorTelematico::Terminar(peticion, entorno, QStringLiteral("340"),
                                        registros.join(QStringLiteral("\r\n")), errores, QString(),
                                        QString(), 0);
}
