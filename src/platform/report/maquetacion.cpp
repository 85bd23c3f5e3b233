#include "platform/report/maquetacion.h"

#include "platform/db/errores_jet.h"
#include "platform/report/fuente_filas.h"

namespace Informes {

namespace {

// Heights are sums of millimetres given as decimals: a band that fits exactly must fit.
constexpr double kHolgura = 1e-6;
// Rows read or laid out between two calls of the progress.
constexpr int kFilasPorAviso = 1000;

bool EsCabecera(TipoBanda tipo) {
    return tipo == TipoBanda::CabeceraInforme || tipo == TipoBanda::CabeceraPagina ||
           tipo == TipoBanda::CabeceraGrupo;
}

// Group keys compare as the database compares them: texts without regard to case.
bool MismaClave(const QVariant& a, const QVariant& b) {
    if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString)
        return a.toString().compare(b.toString(), Qt::CaseInsensitive) == 0;
    return a == b;
}

double Alto(const Banda& banda) {
    return banda.presente() ? banda.alto() : 0;
}

// Lays the bands of the rows out on pages, one pass over the rows.
class Maquetador {
public:
    Maquetador(const Informe& informe, int filas, std::function<Fila(int)> fila,
               std::vector<PaginaMaquetada>& paginas, const AlProgresar& progreso)
        : informe_(informe), n_(filas), niveles_(static_cast<int>(informe.grupos().size())),
          fila_(std::move(fila)), paginas_(paginas), progreso_(progreso) {
        const QMarginsF& m = informe.margenes();
        arriba_ = m.top() + Alto(informe.banda(TipoBanda::CabeceraPagina));
        abajo_ =
            informe.tamanoMm().height() - m.bottom() - Alto(informe.banda(TipoBanda::PiePagina));
        alturaDetalle_ = Alto(informe.banda(TipoBanda::Detalle));
    }

    // The rows where each group starts and ends, from the keys of each row.
    void marcarGrupos(const std::function<QVariant(int, int)>& clave) {
        inicio_.assign(niveles_, std::vector<int>(n_));
        fin_.assign(niveles_, std::vector<int>(n_));
        for (int g = 0; g < niveles_; ++g) {
            QVariant anterior;
            for (int i = 0; i < n_; ++i) {
                const QVariant actual = clave(g, i);
                const bool empieza =
                    i == 0 || (g > 0 && inicio_[g - 1][i] == i) || !MismaClave(actual, anterior);
                inicio_[g][i] = empieza ? i : inicio_[g][i - 1];
                anterior = actual;
            }
            for (int i = n_ - 1; i >= 0; --i)
                fin_[g][i] = (i == n_ - 1 || inicio_[g][i + 1] == i + 1) ? i + 1 : fin_[g][i + 1];
        }
    }

    void maquetar() {
        nuevaPagina(0, 0);
        colocar(TipoBanda::CabeceraInforme, 0, n_ > 0 ? 0 : -1, 0, n_, 0, 0);
        for (int i = 0; i < n_; ++i) {
            if (i % kFilasPorAviso == 0) Avanzar(progreso_, Progreso::Fase::Maquetacion, i, n_);
            abrirGrupos(i);
            colocar(TipoBanda::Detalle, 0, i, i, i + 1, niveles_, i);
            paginas_.back().hasta = i + 1;
            for (int g = niveles_ - 1; g >= 0; --g)
                if (fin_[g][i] == i + 1)
                    colocar(TipoBanda::PieGrupo, g, i, inicio_[g][i], i + 1, g + 1, i);
        }
        colocar(TipoBanda::PieInforme, 0, n_ - 1, 0, n_, 0, 0);
        ponerCabecerasYPies();
    }

private:
    const Banda& cabecera(int g) const { return informe_.grupos()[g].cabecera(); }
    const Grupo& grupo(int g) const { return informe_.grupos()[g]; }
    bool paginaEmpezada() const { return y_ > arriba_ + kHolgura; }

    // The headers of the groups that start at row i, kept with its detail.
    void abrirGrupos(int i) {
        int primero = niveles_;
        for (int g = 0; g < niveles_; ++g)
            if (inicio_[g][i] == i) {
                primero = g;
                break;
            }
        if (primero == niveles_) return;
        const PaginaMaquetada& pagina = paginas_.back();
        bool saltar = false;
        for (int g = primero; g < niveles_; ++g)
            saltar = saltar || (grupo(g).nuevaPaginaPedida() && pagina.hasta > pagina.desde);
        if (!saltar) {
            const double cuerpo = abajo_ - arriba_;
            double cabeceras = 0;
            double necesario = alturaDetalle_;
            for (int g = primero; g < niveles_; ++g)
                necesario += Alto(cabecera(g));
            for (int g = primero; g < niveles_; ++g) {
                if (grupo(g).mantenerJuntoPedido()) {
                    const double entero = cabeceras + altoGrupo(g, i, cuerpo);
                    if (entero <= cuerpo + kHolgura) necesario = std::max(necesario, entero);
                }
                cabeceras += Alto(cabecera(g));
            }
            saltar = paginaEmpezada() && y_ + necesario > abajo_ + kHolgura;
        }
        if (saltar) nuevaPagina(primero, i);
        for (int g = primero; g < niveles_; ++g)
            colocar(TipoBanda::CabeceraGrupo, g, i, i, fin_[g][i], g, i);
    }

    // The height of the group of level g that starts at row i; once past limite, any height
    // past it.
    double altoGrupo(int g, int i, double limite) const {
        double alto = Alto(cabecera(g)) + Alto(grupo(g).pie());
        if (g == niveles_ - 1) return alto + (fin_[g][i] - i) * alturaDetalle_;
        for (int j = i; j < fin_[g][i] && alto <= limite; j = fin_[g + 1][j])
            alto += altoGrupo(g + 1, j, limite - alto);
        return alto;
    }

    // A band below the last one, or on a new page when it does not fit; abiertos is how many
    // groups go on across the break (their headers repeat there when asked), row i being the one
    // in hand.
    void colocar(TipoBanda tipo, int nivel, int fila, int desde, int hasta, int abiertos, int i) {
        const Banda& banda = informe_.banda(tipo, nivel);
        if (!banda.presente() || !banda.imprime(fila_(fila))) return;
        if (paginaEmpezada() && y_ + banda.alto() > abajo_ + kHolgura) nuevaPagina(abiertos, i);
        paginas_.back().bandas.push_back(BandaColocada{tipo, nivel, y_, fila, desde, hasta});
        y_ += banda.alto();
    }

    void nuevaPagina(int abiertos, int i) {
        const int siguiente = paginas_.empty() ? 0 : paginas_.back().hasta;
        paginas_.push_back(PaginaMaquetada{{}, siguiente, siguiente});
        y_ = arriba_;
        for (int g = 0; g < abiertos && i < n_; ++g) {
            const int primera = inicio_[g][i];
            if (!grupo(g).repetirCabeceraPedido() || !cabecera(g).presente() ||
                !cabecera(g).imprime(fila_(primera)))
                continue;
            paginas_.back().bandas.push_back(
                BandaColocada{TipoBanda::CabeceraGrupo, g, y_, primera, primera, fin_[g][i]});
            y_ += cabecera(g).alto();
        }
    }

    // Page headers and footers show the page's first and last rows and sum the page's rows.
    void ponerCabecerasYPies() {
        const Banda& cabeceraPagina = informe_.banda(TipoBanda::CabeceraPagina);
        const Banda& piePagina = informe_.banda(TipoBanda::PiePagina);
        for (PaginaMaquetada& pagina : paginas_) {
            const bool conFilas = pagina.hasta > pagina.desde;
            const int primera = conFilas ? pagina.desde : std::min(pagina.desde, n_ - 1);
            const int ultima = conFilas ? pagina.hasta - 1 : primera;
            if (cabeceraPagina.presente())
                pagina.bandas.insert(pagina.bandas.begin(),
                                     BandaColocada{TipoBanda::CabeceraPagina, 0,
                                                   informe_.margenes().top(), primera, pagina.desde,
                                                   pagina.hasta});
            if (piePagina.presente())
                pagina.bandas.push_back(BandaColocada{TipoBanda::PiePagina, 0, abajo_, ultima,
                                                      pagina.desde, pagina.hasta});
        }
    }

    const Informe& informe_;
    const int n_;
    const int niveles_;
    const std::function<Fila(int)> fila_;
    std::vector<PaginaMaquetada>& paginas_;
    const AlProgresar& progreso_;
    double arriba_ = 0;
    double abajo_ = 0;
    double alturaDetalle_ = 0;
    double y_ = 0;
    std::vector<std::vector<int>> inicio_;
    std::vector<std::vector<int>> fin_;
};

} // namespace

void Avanzar(const AlProgresar& progreso, Progreso::Fase fase, int hecho, int total) {
    if (progreso && !progreso(Progreso{fase, hecho, total}))
        throw ErrorSistema(kErrorCancelado,
                           QStringLiteral("Se ha producido una interrupción por parte del usuario"));
}

Maquetacion Maquetar(const Informe& informe, FuenteFilas& fuente, const AlProgresar& progreso) {
    auto d = std::make_shared<Maquetacion::Datos>(Maquetacion::Datos{informe, {}, {}, {}, {}});
    const QStringList campos = fuente.campos();
    d->columnas = std::make_shared<const Columnas>(campos);
    while (fuente.siguiente()) {
        if (d->filas.size() % kFilasPorAviso == 0)
            Avanzar(progreso, Progreso::Fase::Filas, static_cast<int>(d->filas.size()), 0);
        QVariantList valores;
        valores.reserve(campos.size());
        for (int c = 0; c < campos.size(); ++c)
            valores += fuente.valor(c);
        d->filas.push_back(std::move(valores));
    }
    const int n = static_cast<int>(d->filas.size());

    // Every field the description names must be one of the source's.
    QStringList sumados;
    auto comprobar = [&](const QString& campo) {
        if (d->columnas->indice(campo) < 0) throw ErrorJet(ErroresJet::ElementoNoEncontrado, campo);
    };
    d->informe.paraCadaBanda([&](const Banda& banda) {
        for (const Elemento& e : banda.elementos()) {
            switch (e.tipo()) {
            case Elemento::Tipo::Campo:
                comprobar(e.texto());
                break;
            case Elemento::Tipo::Total:
            case Elemento::Tipo::Acumulado:
                comprobar(e.texto());
                sumados += e.texto().toCaseFolded();
                break;
            case Elemento::Tipo::Calculado:
                // Read once now, so that a fault in it shows here and not while painting.
                if (n > 0) e.funcion()(Fila(d->columnas, &d->filas.front()));
                break;
            default:
                break;
            }
        }
    });
    for (const Grupo& grupo : d->informe.grupos())
        if (!grupo.campo().isEmpty()) comprobar(grupo.campo());

    sumados.removeDuplicates();
    for (const QString& campo : sumados) {
        const int c = d->columnas->indice(campo);
        std::vector<Importe> previas(static_cast<size_t>(n) + 1);
        for (int i = 0; i < n; ++i)
            previas[i + 1] = previas[i] + ImporteDeValor(d->filas[i].value(c));
        d->sumasPrevias.insert(campo, std::move(previas));
    }

    const auto fila = [&d, n](int i) {
        return Fila(d->columnas, i >= 0 && i < n ? &d->filas[i] : nullptr);
    };
    Maquetador maquetador(d->informe, n, fila, d->paginas, progreso);
    maquetador.marcarGrupos([&](int g, int i) { return d->informe.grupos()[g].clave(fila(i)); });
    maquetador.maquetar();
    return Maquetacion(std::move(d));
}

Fila Maquetacion::fila(int fila) const {
    if (fila < 0 || fila >= filas()) return Fila(d_->columnas, nullptr);
    return Fila(d_->columnas, &d_->filas[fila]);
}

Importe Maquetacion::suma(const QString& campo, int desde, int hasta) const {
    const auto it = d_->sumasPrevias.constFind(campo.toCaseFolded());
    if (it == d_->sumasPrevias.constEnd()) throw ErrorJet(ErroresJet::ElementoNoEncontrado, campo);
    return (*it)[hasta] - (*it)[desde];
}

QVariant Maquetacion::valor(const Elemento& e, const BandaColocada& b, int pagina) const {
    switch (e.tipo()) {
    case Elemento::Tipo::Texto:
        return e.texto();
    case Elemento::Tipo::Campo:
        return fila(b.fila).valor(e.texto());
    case Elemento::Tipo::Calculado:
        return b.fila >= 0 ? e.funcion()(fila(b.fila)) : QVariant();
    case Elemento::Tipo::Valor:
        return e.valorDado();
    case Elemento::Tipo::Total:
        return QVariant::fromValue(suma(e.texto(), b.desde, b.hasta));
    case Elemento::Tipo::Acumulado:
        return QVariant::fromValue(suma(e.texto(), 0, EsCabecera(b.tipo) ? b.desde : b.hasta));
    case Elemento::Tipo::Cuenta:
        return b.hasta - b.desde;
    case Elemento::Tipo::Pagina:
        return e.texto().arg(pagina + 1).arg(paginas());
    case Elemento::Tipo::Linea:
    case Elemento::Tipo::Marco:
        break;
    }
    return QVariant();
}

std::vector<Pieza> Maquetacion::piezas(int numero) const {
    const Informe& inf = d_->informe;
    const double izquierda = inf.margenes().left();
    std::vector<Pieza> piezas;
    const std::vector<BandaColocada>& bandas = pagina(numero).bandas;
    for (size_t i = 0; i < bandas.size(); ++i) {
        const BandaColocada& b = bandas[i];
        const Banda& banda = inf.banda(b.tipo, b.nivel);
        for (const Elemento& e : banda.elementos()) {
            if (e.soloSiSigue() && numero == paginas() - 1) continue;
            Pieza p;
            p.arrastre = e.soloSiSigue();
            p.banda = b.tipo;
            p.nivel = b.nivel;
            p.colocada = static_cast<int>(i);
            p.linea = e.tipo() == Elemento::Tipo::Linea;
            p.marco = e.tipo() == Elemento::Tipo::Marco;
            p.ajustar = e.ajustado();
            p.estilo = e.estilo();
            const double alto = e.alto() > 0 ? e.alto() : banda.alto() - e.y();
            p.caja = QRectF(izquierda + e.x(), b.y + e.y(), e.ancho(), p.linea ? 0 : alto);
            if (p.estilo.familia.isEmpty()) p.estilo.familia = inf.familia();
            if (p.estilo.puntos <= 0) p.estilo.puntos = inf.puntos();
            if (!p.linea && !p.marco) {
                p.valor = valor(e, b, numero);
                p.texto = TextoDeValor(p.valor, e.formatoDado());
                switch (e.tipo()) {
                case Elemento::Tipo::Total:
                case Elemento::Tipo::Acumulado:
                case Elemento::Tipo::Cuenta:
                    p.numero = true;
                    break;
                case Elemento::Tipo::Campo:
                case Elemento::Tipo::Calculado:
                case Elemento::Tipo::Valor:
                    p.numero = EsValorNumerico(p.valor);
                    break;
                default:
                    break;
                }
                p.alineacion =
                    e.alineacion().value_or(p.numero ? Alineacion::Derecha : Alineacion::Izquierda);
            }
            piezas.push_back(std::move(p));
        }
    }
    return piezas;
}

QStringList Maquetacion::textos(int pagina) const {
    QStringList lista;
    for (const Pieza& p : piezas(pagina))
        if (!p.linea && !p.marco) lista += p.texto;
    return lista;
}

QStringList Maquetacion::textos(int pagina, TipoBanda banda, int nivel) const {
    QStringList lista;
    for (const Pieza& p : piezas(pagina))
        if (!p.linea && !p.marco && p.banda == banda && p.nivel == nivel) lista += p.texto;
    return lista;
}

} // namespace Informes
