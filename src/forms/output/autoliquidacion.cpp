#include "forms/output/autoliquidacion.h"

#include "core/tratar_error.h"
#include "forms/engine/impreso_cargado.h"
#include "forms/engine/valores_impreso.h"
#include "forms/output/fichero_telematico.h"
#include "platform/text/formato.h"
#include "platform/text/listas_diseno.h"
#include "platform/ui/dialogos.h"

#include <array>

namespace {

constexpr std::array<ModeloAutoliquidacion, 10> kModelos = {{
    {"130", 600, 15},
    {"131", 751, 12},
    {"111", 1000, 24},
    {"115", 500, 6},
    {"308", 1500, 43},
    {"309", 1500, 69},
    {"310", 1145, 26},
    {"311", 1203, 16},
    {"370", 1211, 67},
    {"371", 1276, 72},
}};

bool Enmarcado(const QString& modelo) {
    return modelo == u"111" || modelo == u"115" || modelo == u"130" || modelo == u"131" ||
           modelo == u"308" || modelo == u"309";
}

} // namespace

const ModeloAutoliquidacion* BuscarModeloAutoliquidacion(const QString& modelo) {
    const QString m = modelo == u"110" ? QStringLiteral("111") : modelo;
    for (const ModeloAutoliquidacion& a : kModelos)
        if (m == QLatin1String(a.modelo)) return &a;
    return nullptr;
}

ClaseAutoliquidacion ClasificarAutoliquidacion(const QString& modelo, const QString& periodo,
                                               int opcion, bool cuentaCorriente, bool domicilia,
                                               const std::function<double(int)>& leida,
                                               const std::function<bool(int)>& texto) {
    const ModeloAutoliquidacion* m = BuscarModeloAutoliquidacion(modelo);
    ClaseAutoliquidacion c;
    if (!m) return c;
    // Each box as the file writes it: a result that rounds to zero is a zero return.
    const auto caja = [&leida](int n) { return ImporteDelFichero(leida(n)); };
    const QString mod = QLatin1String(m->modelo);
    const double resultado = m->casillaResultado ? caja(m->casillaResultado) : 0;
    const bool telematico = opcion == 4;
    // A direct debit only pays: a ticked box does nothing on a result that is not to pay.
    const bool debito = domicilia && telematico && resultado > 0;
    auto pago = [&](double aPagar, int casillaCuenta) {
        if (aPagar > 0) c.tipoDeclaracion = texto(casillaCuenta) ? 2 : 1;
    };

    if (mod == u"130" || mod == u"131") {
        c.tipo = QStringLiteral(" I");
        if (resultado > 0 && cuentaCorriente) c.tipo = QStringLiteral(" G");
        if (resultado < 0) c.tipo = QStringLiteral(" B");
        if (resultado == 0) c.tipo = QStringLiteral(" N");
        if (resultado < 0 && periodo == u"4") c.tipo = QStringLiteral(" N");
        pago(caja(13), mod == u"130" ? 23 : 16);
    } else if (mod == u"111") {
        c.tipo = QStringLiteral(" I");
        if (telematico && resultado > 0 && cuentaCorriente) c.tipo = QStringLiteral(" G");
        if (resultado == 0) c.tipo = QStringLiteral(" N");
        if (resultado > 0) c.tipoDeclaracion = 1;
    } else if (mod == u"115") {
        c.tipo = QStringLiteral(" I");
        if (cuentaCorriente) c.tipo = QStringLiteral(" G");
        if (resultado == 0) c.tipo = QStringLiteral(" N");
        if (resultado > 0) c.tipoDeclaracion = 1;
    } else if (mod == u"308") {
        c.tipo = QStringLiteral(" D");
    } else if (mod == u"309") {
        c.tipo = QStringLiteral(" I");
        if (resultado > 0) c.tipoDeclaracion = 1;
    } else if (mod == u"310") {
        if (telematico) {
            c.tipo = QStringLiteral(" I");
            if (resultado > 0 && cuentaCorriente) c.tipo = QStringLiteral(" G");
            if (resultado == 0) c.tipo = QStringLiteral(" N");
            if (caja(12) > 0 && c.tipo == u" I") c.tipo = QStringLiteral(" C");
        } else {
            c.tipo = resultado == 0 ? QStringLiteral(" N") : QStringLiteral("  ");
        }
        pago(resultado, 13);
    } else if (mod == u"311") {
        if (telematico) {
            c.tipo = QStringLiteral(" I");
            if (resultado > 0 && cuentaCorriente) c.tipo = QStringLiteral(" G");
            if (resultado == 0) c.tipo = QStringLiteral(" N");
            if (resultado < 0 && cuentaCorriente) c.tipo = QStringLiteral(" V");
            if (caja(17) > 0 && c.tipo == u" I") c.tipo = QStringLiteral(" C");
            if (caja(19) > 0 && c.tipo == u" I") c.tipo = QStringLiteral(" D");
        } else {
            c.tipo = caja(1) > 0 && resultado == 0 ? QStringLiteral(" I") : QStringLiteral("  ");
        }
        pago(caja(18), 21);
    } else if (mod == u"370" || mod == u"371") {
        c.tipo = QStringLiteral("I");
        if (resultado > 0) c.tipoDeclaracion = 1;
        if (debito) {
            c.tipo = QStringLiteral("U");
            c.tipoDeclaracion = 3;
        }
        if (resultado == 0) c.tipo = QStringLiteral("N");
        if (caja(mod == u"370" ? 69 : 74) > 0) c.tipo = QStringLiteral("C");
        if (mod == u"371" && caja(76) > 0) c.tipo = QStringLiteral("D");
        return c;
    }
    if (debito && mod != u"308" && mod != u"309") {
        c.tipoDeclaracion = 3;
        c.tipo = QStringLiteral(" U");
    }
    return c;
}

TextoAutoliquidacion ConstruirAutoliquidacion(const ModeloAutoliquidacion& modelo,
                                              const PeticionTelematica& peticion,
                                              EntornoTelematico& entorno,
                                              const DisenoTelematico& diseno) {
    const ImpresoCargado& impreso = *entorno.impreso;
    const QString mod = QLatin1String(modelo.modelo);
    const ClaseAutoliquidacion clase = ClasificarAutoliquidacion(
        mod, peticion.periodo, peticion.opcion, EscritorTelematico::CuentaCorrienteTributaria(entorno),
        peticion.domiciliaPago, [&](int n) { return impreso.campo(1, n).ValorNume; },
        [&](int n) { return !impreso.campo(1, n).ValorAlfa.trimmed().isEmpty(); });

    EstadoRegistro estado = EscritorTelematico::Estado(peticion, entorno, mod);
    estado.tipoDeclaracion = clase.tipoDeclaracion;

    QString registro(modelo.longitud, u' ');
    bool conDatos = false;
    RellenarRegistroHoja(diseno, 1, registro, conDatos, estado);
    ComprobarSoloComplementaria(estado);
    // A form stored before the window checked the quarter's most of the home-loan deduction may
    // hold more: the file never carries more than the window lets be typed.
    if (mod == u"130") {
        const Importe d = Exacto(impreso.campo(1, 36).ValorNume).alCentimo();
        if (d > Importe::desdeCentimos(66014))
            estado.errores << QStringLiteral("La casilla [16] de la hoja 1 tiene %1, y la deducción por la vivienda "
                                             "habitual no pasa de 660,14 en un trimestre")
                                  .arg(FormatearImporte(d, u"#,##0.00"));
    }
    if (Enmarcado(mod)) {
        const QString cabecera = QStringLiteral("<T") + mod + QStringLiteral("01000>") + clase.tipo;
        const QString cierre = QStringLiteral("</T") + mod + QStringLiteral("01000>");
        registro.replace(0, cabecera.size(), cabecera);
        registro.replace(registro.size() - cierre.size(), cierre.size(), cierre);
    } else if (mod == u"310" || mod == u"311") {
        registro.replace(0, 7, mod + QStringLiteral("01") + clase.tipo);
    } else {
        registro.replace(0, 4, mod + clase.tipo);
    }
    // The rules between fields of the model's design over the record as written (the earlier
    // return's number with the complementary mark, and only with it).
    estado.errores += ComprobarListasDiseno(mod, ConLugares({registro}, {QStringLiteral("hoja 1")}));

    TextoAutoliquidacion t;
    t.tipoResultado = clase.tipo;
    t.tipoDeclaracion = clase.tipoDeclaracion;
    t.errores = estado.errores;
    // The bare page record goes out alone where there is no frame, and for the PDF option of
    // 111, 115 and 308.
    const bool sinMarco = !Enmarcado(mod) || (peticion.opcion == 0 && mod != u"130" &&
                                              mod != u"131" && mod != u"309");
    t.texto = sinMarco ? registro
                       : EnmarcarAutoliquidacion(mod, PeriodoTelematico(peticion.periodo), {registro});
    return t;
}

ResultadoTelematico PDFImprimeAutoliquidacion(const PeticionTelematica& peticion,
                                              EntornoTelematico& entorno) {
    const ModeloAutoliquidacion* modelo = BuscarModeloAutoliquidacion(peticion.modelo);
    if (!modelo) {
        Dialogos::Mensaje(QStringLiteral("El modelo %1 no tiene fichero telemático en esta versión.")
                              .arg(peticion.modelo),
                          Dialogos::Icono::Exclamacion, QStringLiteral("Información"));
        return {};
    }
    const QString mod = QLatin1String(modelo->modelo);
    const QString ruta = RutaDisenoTelematico(entorno.carpetaDisenos, mod);
    if (ruta.isEmpty()) {
        EscritorTelematico::AvisarSinDiseno();
        return {};
    }
    const auto diseno = ConReintento(QStringLiteral("Rutinas Impreso"), QStringLiteral("PDFImprime"),
                                     ruta, [&] { return CargarDisenoTelematico(ruta, 1); });
    if (!diseno) return {};
    const auto texto = ConReintento(QStringLiteral("Rutinas Impreso"), QStringLiteral("PDFImprime"),
                                    QString(), [&] {
                                        return ConstruirAutoliquidacion(*modelo, peticion, entorno,
                                                                        *diseno);
                                    });
    if (!texto) return {};
    const double resultado =
        modelo->casillaResultado ? entorno.impreso->campo(1, modelo->casillaResultado).ValorNume : 0;
    ResultadoTelematico r = EscritorTelematico::Terminar(peticion, entorno, mod, texto->texto,
                                                         texto->errores, mod, peticion.periodo,
                                                         resultado);
    r.tipoResultado = texto->tipoResultado;
    r.tipoDeclaracion = texto->tipoDeclaracion;
    return r;
}
