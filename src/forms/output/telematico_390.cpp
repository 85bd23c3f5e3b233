#include "forms/output/telematico_390.h"

#include "core/tratar_error.h"
#include "forms/engine/impreso_cargado.h"
#include "forms/output/fichero_telematico.h"
#include "platform/text/listas_diseno.h"
#include "forms/output/formato_telematico.h"
#include "platform/ui/dialogos.h"

#include <cmath>

namespace {

struct Pagina390 {
    int longitud;
    int pagina; // the agency's page the record is
};

// Layout page to page record: the sixth is the complementary copy of page 05.
constexpr Pagina390 kPaginas390[9] = {
    {1176, 1}, {1211, 2}, {1534, 3}, {1432, 4}, {1364, 5}, {1364, 5}, {760, 6}, {776, 7}, {1092, 8},
};

bool ConTexto(const ImpresoCargado& impreso, int hoja, int casilla) {
    return !impreso.campo(hoja, casilla).ValorAlfa.trimmed().isEmpty();
}

// An activity's box as the form shows it, which prints it without a number: its row of section 3
// ("Principal", "Otras 1ª" to "Otras 6ª") and, for one of its three boxes, the letter the
// agency's form and instructions give it (A description, B key, C epigraph).
QString CasillaActividad(int actividad, QChar letra = QChar()) {
    const QString fila = actividad == 0 ? QStringLiteral("Principal")
                                        : QStringLiteral("Otras %1ª").arg(actividad);
    QString t = QStringLiteral("(hoja 1, apartado 3, fila «%1»").arg(fila);
    if (!letra.isNull()) t += QStringLiteral(", casilla ") + letra;
    return t + u')';
}

// The principal activity, which the agency's design asks of every return: its description, its
// key and, for an activity subject to the tax on economic activities (keys 1 and 2), its
// epigraph. The leasing of premises (3) is written without one; 4 to 6 are not subject to it.
QStringList ActividadPrincipalEnBlanco(const ImpresoCargado& impreso) {
    QStringList errores;
    if (!ConTexto(impreso, 1, 19))
        errores.append(QStringLiteral("La actividad principal no tiene descripción ") +
                       CasillaActividad(0, u'A'));
    const double clave = impreso.campo(1, 20).ValorNume;
    if (clave == 0)
        errores.append(QStringLiteral("La actividad principal no tiene clave ") +
                       CasillaActividad(0, u'B'));
    if (!ConTexto(impreso, 1, 21) && (clave < 3 || clave > 6))
        errores.append(QStringLiteral("La actividad principal no tiene epígrafe del "
                                      "IAE ") +
                       CasillaActividad(0, u'C'));
    return errores;
}

// The activities' keys the agency's instructions list, 1 to 6: another would be filed as it stands
// (a 7) or cut to its last digit, and an activity named without one would be filed as of no kind.
QStringList ClavesFueraDeLista(const ImpresoCargado& impreso) {
    static const char* const kOtras[] = {"primera", "segunda", "tercera", "cuarta", "quinta"};
    QStringList errores;
    for (int i = 0; i < 6; ++i) {
        const int casilla = 20 + 3 * i;
        const double clave = impreso.campo(1, casilla).ValorNume;
        if (clave >= 1 && clave <= 6 && clave == std::floor(clave)) continue;
        // The principal's missing key is told with its other data.
        if (clave == 0 && (i == 0 || (!ConTexto(impreso, 1, casilla - 1) && !ConTexto(impreso, 1, casilla + 1))))
            continue;
        const QString actividad = i == 0 ? QStringLiteral("la actividad principal")
                                         : QStringLiteral("la %1 de las otras actividades")
                                               .arg(QString::fromLatin1(kOtras[i - 1]));
        const QString motivo = clave == 0 ? QStringLiteral("no tiene clave")
                                          : QStringLiteral("tiene la clave %1").arg(NumeroComoTexto(clave));
        QString texto = QStringLiteral("%1 %2, y las instrucciones de la AEAT sólo tienen las claves 1 a 6 ")
                            .arg(actividad, motivo);
        texto[0] = texto[0].toUpper();
        errores.append(texto +
                       CasillaActividad(i, u'B'));
    }
    return errores;
}

// What the form holds that the agency's design has no field for: a file without it would be
// filed short, so the writer names it instead.
QStringList SinSitioEnElDiseno(const ImpresoCargado& impreso) {
    QStringList errores;
    if (ConTexto(impreso, 1, 37) || impreso.campo(1, 38).ValorNume != 0 || ConTexto(impreso, 1, 39))
        errores.append(QStringLiteral("El diseño de la AEAT admite la actividad principal "
                                      "y cinco más ") +
                       CasillaActividad(6));
    for (int casilla : {31, 32, 33, 34})
        if (impreso.campo(2, casilla).ValorNume != 0) {
            errores.append(QStringLiteral("El recargo de equivalencia al 1 o al 4 %, tipos no "
                                          "vigentes en 2016, no tiene casilla en el diseño de la AEAT "
                                          "(hoja 2, «Recargo a tipos no vigentes en 2016»)"));
            break;
        }
    return errores;
}

} // namespace

void AvisarFaltaDiseno390() {
    Dialogos::Mensaje(QStringLiteral("Faltan ficheros necesarios para efectuar el listado.\n\n"
                                     "Reinstale la última versión de la aplicación."),
                      Dialogos::Icono::Exclamacion);
}

Texto390 Construir390(const PeticionTelematica& peticion, EntornoTelematico& entorno,
                      const DisenoTelematico& diseno) {
    const ImpresoCargado& impreso = *entorno.impreso;
    EstadoRegistro estado = EscritorTelematico::Estado(peticion, entorno, QStringLiteral("390"));

    Texto390 t;
    QStringList registros;
    for (int p = 1; p <= 9; ++p) {
        const Pagina390& pagina = kPaginas390[p - 1];
        QString registro(pagina.longitud, u' ');
        bool conDatos = false;
        RellenarRegistroHoja(diseno, p, registro, conDatos, estado);
        QChar indicador = u' ';
        if (p == 1 || p == 7) conDatos = true;
        if (p == 6) {
            if (ConTexto(impreso, 6, 2) || ConTexto(impreso, 6, 25)) {
                conDatos = true;
                indicador = u'C';
            } else if (conDatos) {
                // Without an epigraph it is no complementary page 05, and a second page 06 would
                // stand for page 7's.
                t.errores.append(QStringLiteral("La hoja 6 tiene datos del régimen simplificado "
                                                "sin el epígrafe de ninguna actividad (casilla [66] de las "
                                                "actividades 3 y 4)"));
                continue;
            }
        }
        if (!conDatos) continue;
        const QString numero = QStringLiteral("%1").arg(pagina.pagina, 2, 10, QChar(u'0'));
        const QString cabecera = QStringLiteral("<T390") + numero + QStringLiteral("000>") + indicador;
        const QString cierre = QStringLiteral("</T390") + numero + QStringLiteral("000>");
        registro.replace(0, cabecera.size(), cabecera);
        registro.replace(registro.size() - cierre.size(), cierre.size(), cierre);
        registros.append(registro);
        if (p == 1) t.ana = registro.mid(22, 3).toUpper();
    }
    t.texto = EnmarcarAutoliquidacion(QStringLiteral("390"), QStringLiteral("0A"), registros);
    // The rules between fields of the design over page 1 as written (the substitutive marks and
    // the number of the return replaced).
    const QStringList reglas =
        ComprobarListasDiseno(QStringLiteral("390"), ConLugares(registros, {QStringLiteral("hoja 1")}));
    t.errores = ActividadPrincipalEnBlanco(impreso) + ClavesFueraDeLista(impreso) +
                SinSitioEnElDiseno(impreso) + estado.errores + t.errores + reglas;
    return t;
}

ResultadoTelematico PDFImprime390(const PeticionTelematica& peticion, EntornoTelematico& entorno) {
    const QString ruta = RutaDisenoTelematico(entorno.carpetaDisenos, QStringLiteral("390"));
    if (ruta.isEmpty()) {
        AvisarFaltaDiseno390();
        return {};
    }
    const QString modulo = QStringLiteral("Rutinas Impreso 390");
    const auto diseno = ConReintento(modulo, QStringLiteral("PDFImprime"), QString(),
                                     [&] { return CargarDisenoTelematico(ruta, 9); });
    if (!diseno) return {};
    const auto texto = ConReintento(modulo, QStringLiteral("PDFImprime"), QString(),
                                    [&] { return Construir390(peticion, entorno, *diseno); });
    if (!texto) return {};
    // The annual summary leaves no trace in the filing history.
    ResultadoTelematico r = EscritorTelematico::Terminar(peticion, entorno, QStringLiteral("390"),
                                                         texto->texto, texto->errores, QString(),
                                                         QString(), 0);
    // The PDF is the agency's print of the posted file.
    if (peticion.opcion == 0) {
        r.validacion = ValidacionAEAT::Modelo390;
        r.ana = texto->ana;
    }
    return r;
}
