#include "forms/engine/servicios_impreso.h"

#include "forms/engine/impreso_cargado.h"
#include "forms/engine/valores_defecto.h"
#include "forms/engine/valores_impreso.h"
#include "platform/ui/dialogos.h"

#include <QSet>

ServiciosImpreso& ServiciosDeImpreso() {
    static ServiciosImpreso servicios;
    return servicios;
}

bool ModeloSinImportacion(const QString& codigoModelo) {
    static const QStringList aMano = {
        QStringLiteral("004"), QStringLiteral("01C"), QStringLiteral("030"),
        QStringLiteral("036"), QStringLiteral("037"), QStringLiteral("840"),
        QStringLiteral("308"), QStringLiteral("309"), QStringLiteral("349"),
        QStringLiteral("370"), QStringLiteral("371"), QStringLiteral("193"),
        QStringLiteral("007")};
    return aMano.contains(codigoModelo);
}

void AvisarSinDatosImportacion() {
    Dialogos::Mensaje(QStringLiteral("No existen datos para realizar la importación"),
                      Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion,
                      QStringLiteral("Importación"));
}

QString TextoFicheroIncompleto(const QString& modelo, const QStringList& errores, bool enDestino) {
    QStringList lista = errores.mid(0, 10);
    // None is left out without a word: the user learns how many more wait behind the ten shown.
    if (errores.size() > 10)
        lista.append(errores.size() == 11 ? QStringLiteral("... y 1 campo más.")
                                          : QStringLiteral("... y %1 campos más.").arg(errores.size() - 10));
    return QStringLiteral("El fichero del modelo %1 está incompleto: no se han podido rellenar "
                          "estos campos:\n\n%2\n\nNo se ha grabado ningún fichero%3.")
        .arg(modelo, lista.join(u'\n'),
             enDestino ? QStringLiteral(" en el directorio de destino") : QString());
}

void AvisarFicheroIncompletoImportacion(const QString& modelo, const QStringList& errores) {
    Dialogos::Mensaje(TextoFicheroIncompleto(modelo, errores, false),
                      Dialogos::Botones::Aceptar + Dialogos::Icono::Exclamacion,
                      QStringLiteral("Importación"));
}

const std::function<void(ImportacionImpreso&)>& ImportacionDeModelo(const QString& codigoModelo) {
    static const QStringList resumenes = {
        QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("003"),
        QStringLiteral("180"), QStringLiteral("190"), QStringLiteral("210"), QStringLiteral("340"),
        QStringLiteral("347"), QStringLiteral("390"), QStringLiteral("421"), QStringLiteral("425")};
    ServiciosImpreso& s = ServiciosDeImpreso();
    static const std::function<void(ImportacionImpreso&)> ninguna;
    if (resumenes.contains(codigoModelo))
        return s.resumenesConImportacion.contains(codigoModelo) ? s.importarDatosResumenes
                                                                : ninguna;
    if (codigoModelo == u"184" || codigoModelo == u"008") return s.cargarValImportar;
    return s.importarDatosModelo;
}

void LimpiarParaImportar(ImpresoCargado& impreso) {
    // The 347's cover keeps what the user types there and the import does not write: the
    // declarant's NIF and name, the contact and telephone, the complementary and substitutive
    // marks and the earlier declaration's number, both of its boxes.
    QSet<int> portada;
    if (impreso.contexto.modelo == u"347" && impreso.numeroHojas() >= 33)
        for (int numero : {5, 6, 7, 8, 10, 11, 12, 13}) portada.insert(impreso.IndexCampos(33, numero));
    for (int hoja = 1; hoja <= impreso.numeroHojas(); ++hoja) {
        for (int slot = 0; slot < kCamposHoja; ++slot) {
            CampoImpreso& c = impreso.Hojas(hoja, slot);
            if (c.vacio()) break;
            if (hoja == 33 && portada.contains(slot)) continue;
            c.ValorNume = 0;
            c.ValorAlfa.clear();
            // A box cleared whole starts again as on a blank form: a default such as the 100 %
            // of the State's share would otherwise stay at 0, as a number box never shows blank.
            ValorInicialCampo(impreso, c);
        }
    }
}

void CasillaTecleada303(ImpresoCargado& impreso, int hoja, int slot) {
    if (impreso.contexto.modelo != u"303" || hoja != 1) return;
    // The first box of each rate row (base, rate, quota) and the box of its count of lines.
    static constexpr std::pair<int, int> kFilas[] = {{1, 89},  {4, 90},  {7, 91},
                                                     {10, 92}, {13, 93}, {16, 94}};
    // A box the page defines: an undefined number maps to no slot of its own.
    const auto definida = [&impreso](int casilla) {
        const int s = impreso.IndexCampos(1, casilla);
        return impreso.IndexPorTab(1, s) == casilla && !impreso.Hojas(1, s).vacio();
    };
    for (const auto& [base, lineas] : kFilas)
        for (const int casilla : {base, base + 2})
            if (definida(casilla) && slot == impreso.IndexCampos(1, casilla)) {
                if (definida(lineas)) impreso.campo(1, lineas).ValorNume = 1;
                return;
            }
}

QString MarcaPago(const ImpresoCargado& impreso, const QString& codigoModelo,
                  bool domiciliaPago) {
    struct Resultado {
        const char16_t* modelo;
        int hoja;
        int casilla;
    };
    static const Resultado resultados[] = {
        {u"110", 1, 24}, {u"115", 1, 6},  {u"130", 1, 15}, {u"131", 1, 12},
        {u"310", 1, 26}, {u"311", 1, 16}, {u"303", 4, 34}, {u"370", 1, 67},
        {u"371", 1, 72}, {u"420", 1, 20}, {u"421", 1, 17}};
    for (const Resultado& r : resultados) {
        if (codigoModelo != r.modelo) continue;
        if (impreso.campo(r.hoja, r.casilla).ValorNume <= 0) return QStringLiteral("False");
        return domiciliaPago ? QStringLiteral("1") : QStringLiteral("True");
    }
    return QString();
}

QString ValorCasillaPdf(const CampoImpreso& c, bool marca) {
    if (c.ValorNume != 0) return TextoDeNumero(c.ValorNume);
    if (!marca) return c.ValorAlfa;
    return EstaEnBlanco(c.ValorAlfa) ? QStringLiteral("Off") : QStringLiteral("Sí");
}

namespace {

// A date kept in three boxes, joined by "-".
QString Fecha(const ImpresoCargado& impreso, int dia, int mes, int anyo) {
    return TextoDeNumero(impreso.campo(1, dia).ValorNume) + u'-' + impreso.campo(1, mes).ValorAlfa +
           u'-' + TextoDeNumero(impreso.campo(1, anyo).ValorNume);
}

void Llenar(const ImpresoCargado& impreso, QStringList& valores, int hoja, int desde, int hasta,
            const QList<int>& marcas) {
    for (int n = desde; n <= hasta; ++n) {
        const CampoImpreso& c = impreso.campo(hoja, n);
        valores[n] = ValorCasillaPdf(c, marcas.contains(n));
    }
}

} // namespace

QStringList ValoresPdf004(const ImpresoCargado& impreso) {
    QStringList valores(61);
    Llenar(impreso, valores, 1, 0, 60, {23, 24, 25, 28, 31, 34, 41, 42, 44, 46, 47, 48, 49});
    if (impreso.campo(1, 53).ValorNume != 0) valores[53] = Fecha(impreso, 53, 55, 56);
    return valores;
}

QStringList ValoresPdf01C(const ImpresoCargado& impreso) {
    QStringList valores(51);
    Llenar(impreso, valores, 1, 0, 50, {});
    if (impreso.campo(1, 47).ValorNume != 0) {
        valores[47] = Fecha(impreso, 47, 48, 49);
        valores = valores.mid(0, 48);
    }
    return valores;
}

QStringList ValoresPdf030(const ImpresoCargado& impreso) {
    QStringList valores(131);
    QList<int> marcas1;
    for (int n = 2; n <= 17; ++n)
        marcas1.append(n);
    Llenar(impreso, valores, 1, 0, 80, marcas1);
    Llenar(impreso, valores, 2, 81, 130, {113, 114, 115, 116, 120, 121, 122, 123});
    return valores;
}
