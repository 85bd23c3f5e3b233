#include "forms/output/telematico_303.h"

#include "core/tratar_error.h"
#include "forms/engine/impreso_cargado.h"
#include "forms/engine/valores_impreso.h"
#include "forms/output/fichero_telematico.h"
#include "platform/text/formato.h"
#include "platform/text/listas_diseno.h"
#include "platform/ui/dialogos.h"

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

// A row of the general regime on page 1: its base, rate and quota boxes, as the form numbers
// them and as it prints them, the box that keeps how many entry lines the import summed into it,
// and the rates the row takes in ten-thousandths: 2016's first, then those of earlier years, which
// a correction of an earlier operation still declares (Ley 37/1992 arts. 90, 91 and 161 as they
// stood before September 2012 and before July 2010). A surcharge row also takes the surcharge on
// tobacco, 1,75 % (art. 161), which has no row of its own.
struct FilaTipo303 {
    int base, tipo, cuota, lineas;
    const char16_t* impresas[3];
    int64_t tantos[4];
};

constexpr FilaTipo303 kFilasTipo303[] = {
    {7, 8, 9, 91, {u"01", u"02", u"03"}, {40000}},
    {4, 5, 6, 90, {u"04", u"05", u"06"}, {100000, 80000, 70000}},
    {1, 2, 3, 89, {u"07", u"08", u"09"}, {210000, 180000, 160000}},
    {16, 17, 18, 94, {u"16", u"17", u"18"}, {5000, 17500}},
    {13, 14, 15, 93, {u"19", u"20", u"21"}, {14000, 10000, 17500}},
    {10, 11, 12, 92, {u"22", u"23", u"24"}, {52000, 40000, 17500}},
};

QString TantoPorCiento303(const Importe& tanto) {
    return FormatearImporte(tanto, u"#,##0.00") + QStringLiteral(" %");
}

QString Cifra303(const Importe& importe) {
    return FormatearImporte(importe, u"#,##0.00");
}

} // namespace

ComprobacionTipos303 ComprobarTipos303(const ImpresoCargado& impreso) {
    ComprobacionTipos303 r;
    for (const FilaTipo303& f : kFilasTipo303) {
        const double baseTecleada = impreso.campo(1, f.base).ValorNume;
        const double cuotaTecleada = impreso.campo(1, f.cuota).ValorNume;
        // An amount beyond what the program counts in (its field holds 15 whole digits) is named
        // already, as every box that does not fit.
        if (!Importe::desdeDouble(baseTecleada) || !Importe::desdeDouble(cuotaTecleada)) continue;
        // Each as the file writes it: the amounts to the cent.
        const Importe base = Exacto(baseTecleada).alCentimo();
        const Importe cuota = Exacto(cuotaTecleada).alCentimo();
        if (base.esCero() && cuota.esCero()) continue;
        // A negative base or quota is named already, as a box the design takes without sign.
        if (base < Importe() || cuota < Importe()) continue;
        const CantidadExacta tipo = Exacto(impreso.campo(1, f.tipo).ValorNume);
        QStringList admitidos;
        bool admitido = false;
        for (const int64_t t : f.tantos) {
            if (t == 0) break;
            admitidos << TantoPorCiento303(Importe::desdeDiezmilesimas(t));
            if (tipo == CantidadExacta(Importe::desdeDiezmilesimas(t))) admitido = true;
        }
        if (!admitido) {
            r.errores << QStringLiteral("La casilla [%1] de la hoja 1 tiene el tipo %2, que no es el de su fila "
                                        "en 2016 ni en años anteriores: %3.")
                             .arg(QString::fromUtf16(f.impresas[1]),
                                  FormatearNumero(impreso.campo(1, f.tipo).ValorNume, u"#,##0.00") +
                                      QStringLiteral(" %"),
                                  Alternativas(admitidos));
            continue;
        }
        // Each entry line's quota is rounded on its own, so the row's sum may be off the base at
        // the rate by half a cent a line; a row typed by hand is one line.
        const CantidadExacta exacta = CantidadExacta(base) * tipo / CantidadExacta(100);
        const double contadas = impreso.campo(1, f.lineas).ValorNume;
        const int64_t lineas = contadas >= 1 && contadas < 1e12 ? static_cast<int64_t>(contadas) : 1;
        const CantidadExacta margen = CantidadExacta(lineas) * CantidadExacta(5) / CantidadExacta(1000);
        const CantidadExacta diferencia = CantidadExacta(cuota) - exacta;
        if (!(margen - diferencia).esNegativo() && !(margen + diferencia).esNegativo()) continue;
        QString duda = QStringLiteral("La casilla [%1] de la hoja 1 tiene %2, pero la base [%3] de %4 al %5 da "
                                      "una cuota de %6")
                           .arg(QString::fromUtf16(f.impresas[2]), Cifra303(cuota),
                                QString::fromUtf16(f.impresas[0]), Cifra303(base),
                                TantoPorCiento303(tipo.aImporte()), Cifra303(exacta.alCentimo()));
        if (lineas > 1)
            duda += QStringLiteral(", de la que la suma de las cuotas de sus %1 asientos importados, "
                                   "redondeada cada una, no se aparta más de medio céntimo por asiento")
                        .arg(lineas);
        r.dudas << duda + u'.';
    }
    // [65] is a share of the quota: its field in the design would take up to 999,99.
    const double atribuible = impreso.campo(4, 10).ValorNume;
    if (atribuible > 100)
        r.errores << QStringLiteral("La casilla [65] de la hoja 4 tiene %1 %, pero el porcentaje atribuible a la "
                                    "Administración del Estado no pasa de 100,00 %.")
                         .arg(FormatearNumero(atribuible, u"#,##0.00"));
    return r;
}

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
    const ComprobacionTipos303 tipos = ComprobarTipos303(impreso);
    estado.errores += tipos.errores;
    t.dudas = tipos.dudas;
    // The rules between fields of the agency's design (the earlier return's number with the
    // complementary mark, and only with it), over the pages as written: page 03 is form page 4.
    QStringList lugares;
    for (const QString& r : registros)
        lugares << (r.startsWith(QStringLiteral("<T30303>")) ? QStringLiteral("hoja 4") : QString());
    estado.errores += ComprobarListasDiseno(QStringLiteral("303"), ConLugares(registros, lugares));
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
    // A quota further off its base at the rate than its entries' rounding is the user's to
    // answer for; a file that is refused anyway asks nothing.
    if (texto->errores.isEmpty() && !texto->dudas.isEmpty() &&
        Dialogos::Mensaje(texto->dudas.join(QStringLiteral("\n\n")) +
                              QStringLiteral("\n\n¿Desea grabar el fichero?"),
                          Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta + Dialogos::Defecto::Segundo,
                          QStringLiteral("Información")) != Dialogos::Respuesta::Si)
        return {};
    ResultadoTelematico r = EscritorTelematico::Terminar(
        peticion, entorno, QStringLiteral("303"), texto->texto, texto->errores,
        QStringLiteral("303"), peticion.periodo, entorno.impreso->campo(4, 34).ValorNume);
    r.tipoResultado = texto->tipoResultado;
    r.tipoDeclaracion = texto->tipoDeclaracion;
    return r;
}
