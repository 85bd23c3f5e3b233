#include "forms/output/telematico_303.h"

#include "core/tratar_error.h"
#include "forms/engine/impreso_cargado.h"
#include "forms/output/fichero_telematico.h"

namespace {

struct Pagina303 {
    int longitud;
    const char* cabecera;
    const char* cierre;
    bool siempre;
};

// Form page to page record: page 3 is a second page 02, marked complementary.
constexpr Pagina303 kPaginas303[4] = {
    {1400, "<T30301>", "</T30301>", true},
    {1700, "<T30302>", "</T30302>", false},
    {1700, "<T30302>C", "</T30302>", false},
    {1100, "<T30303>", "</T30303>", true},
};

} // namespace

ClaseResultado303 ClasificarResultado303(double resultado, double aCompensar, double aDevolver,
                                         bool conCuenta, bool cuentaCorriente, bool domicilia,
                                         int opcion) {
    // The amounts as the file writes them: a result that rounds to zero is a zero return.
    resultado = ImporteDelFichero(resultado);
    aCompensar = ImporteDelFichero(aCompensar);
    aDevolver = ImporteDelFichero(aDevolver);
    ClaseResultado303 c;
    c.tipo = QStringLiteral("I");
    if (resultado > 0 && cuentaCorriente) c.tipo = QStringLiteral("G");
    if (resultado == 0) c.tipo = QStringLiteral("N");
    if (aDevolver > 0) c.tipo = cuentaCorriente ? QStringLiteral("V") : QStringLiteral("D");
    if (aCompensar > 0 && c.tipo == u"I") c.tipo = QStringLiteral("C");
    if (resultado > 0) {
        c.tipoDeclaracion = conCuenta ? 2 : 1;
        // A direct debit only pays: on a zero or refund return the ticked box does nothing.
        if (domicilia && opcion == 4) {
            c.tipoDeclaracion = 3;
            c.tipo = QStringLiteral("U");
        }
    }
    return c;
}

Texto303 Construir303(const PeticionTelematica& peticion, EntornoTelematico& entorno,
                      const DisenoTelematico& diseno) {
    ImpresoCargado& impreso = *entorno.impreso;
    Texto303 t;
    const ClaseResultado303 clase = ClasificarResultado303(
        impreso.campo(4, 34).ValorNume, impreso.campo(4, 33).ValorNume,
        impreso.campo(4, 36).ValorNume, !impreso.campo(4, 41).ValorAlfa.trimmed().isEmpty(),
        EscritorTelematico::CuentaCorrienteTributaria(entorno), peticion.domiciliaPago,
        peticion.opcion);
    t.tipoResultado = clase.tipo;
    t.tipoDeclaracion = clase.tipoDeclaracion;
    impreso.campo(4, 10).ValorNume = 100;

    EstadoRegistro estado = EscritorTelematico::Estado(peticion, entorno, QStringLiteral("303"));
    estado.tipoDeclaracion = clase.tipoDeclaracion;

    QStringList registros;
    for (int p = 1; p <= 4; ++p) {
        const Pagina303& pagina = kPaginas303[p - 1];
        QString registro(pagina.longitud, u' ');
        bool conDatos = false;
        RellenarRegistroHoja(diseno, p, registro, conDatos, estado);
        if (!pagina.siempre && !conDatos) continue;
        QString cabecera = QString::fromLatin1(pagina.cabecera);
        if (p == 1) cabecera += clase.tipo;
        const QString cierre = QString::fromLatin1(pagina.cierre);
        registro.replace(0, cabecera.size(), cabecera);
        registro.replace(registro.size() - cierre.size(), cierre.size(), cierre);
        registros.append(registro);
    }
    t.texto = EnmarcarAutoliquidacion(QStringLiteral("303"), PeriodoTelematico(peticion.periodo),
                                      registros);
    ComprobarSoloComplementaria(estado);
    t.errores = estado.errores;
    return t;
}

ResultadoTelematico PDFImprime303(const PeticionTelematica& peticion, EntornoTelematico& entorno) {
    const QString ruta = RutaDisenoTelematico(entorno.carpetaDisenos, QStringLiteral("303"));
    if (ruta.isEmpty()) {
        EscritorTelematico::AvisarSinDiseno();
        return {};
    }
    const auto diseno = ConReintento(QStringLiteral("Rutinas Impreso 303"), QStringLiteral("PDFImprime"),
                                     ruta, [&] { return CargarDisenoTelematico(ruta, 4); });
    if (!diseno) return {};
    const auto texto = ConReintento(QStringLiteral("Rutinas Impreso 303"), QStringLiteral("PDFImprime"),
                                    QString(), [&] { return Construir303(peticion, entorno, *diseno); });
    if (!texto) return {};
    ResultadoTelematico r = EscritorTelematico::Terminar(
        peticion, entorno, QStringLiteral("303"), texto->texto, texto->errores,
        QStringLiteral("303"), peticion.periodo, entorno.impreso->campo(4, 34).ValorNume);
    r.tipoResultado = texto->tipoResultado;
    r.tipoDeclaracion = texto->tipoDeclaracion;
    return r;
}
