/*
 * Shows one page of numbered challenges at a time and remembers which ones are won. The
 * constructor finds the progress store of the running mode and calls setItems, which refills the
 * menu; the page-turning entries call setItems again with a shifted first number. A tap on a
 * challenge passes its seed to the mode. The store also holds the scroll position, written by hide
 * and read back by resize. A World with a mode must exist before a picker is made.
 */
#include "game/screens/ChallengePickerScreen.h"

#include "engine/HUD/HUD.h"
#include "engine/HUD/Listeners.h"
#include "engine/Mode.h"
#include "engine/ZerelGame.h"
#include "engine/common/NameGenerator.h"
#include "engine/managers/MM.h"
#include "engine/menu/BaseMenu.h"
#include "engine/world/World.h"
#include "game/screens/ModeTypes.h"
#include "vuz/Preferences.h"
#include "vuz/scenes/scene2d/ui/Button.h"
#include "vuz/scenes/scene2d/ui/ScrollPane.h"
#include "vuz/utils/Text.h"

namespace zerel {

namespace {

// The order is part of the data: it fixes the order of the chain's counters. Trailing spaces belong to
// their entries, and repeated entries weigh the chain.
const std::vector<std::string> NAMES = {
    "Abas", "Abia", "Abrota", "Acacallis", "Acallaris", "Acamas", "Acamas", "Acarnan", "Achaeus", "Acoetes",
    "Acraepheus", "Actaeon", "Actor ", "Aedon", "Aegiale ", "Aegialeus ", "Aepytus", "Aerope", "Aesacus",
    "Aethalides", "Aethilla", "Aethra ", "Aetolus ", "Agamede", "Agamedes", "Agamemnon", "Agapenor", "Agastrophus",
    "Agave ", "Agelaus", "Aglaea", "Aglaulus", "Agrius", "Agron ", "Alcaeus ", "Alcathous", "Alcidice", "Alcimache",
    "Alcimede", "Alcimedon", "Alcimus ", "Alcinoe", "Alcmene", "Alcyone", "Almus ", "Aloeus", "Alope", "Alphesiboea",
    "Althaea ", "Althaemenes", "Amarynceus", "Amazon", "Amethyst", "Amphidamas", "Amphimachus", "Amphinome",
    "Amphinomus", "Amphion", "Amphithea", "Amyclas", "Amyntor", "Amythaon", "Anaxarete", "Anaxibia", "Anaxo",
    "Ancaeus", "Anchialus", "Andraemon", "Andreus", "Androgeus", "Antenor ", "Anthas", "Antheus", "Anthus ",
    "Anticlea", "Anticlus", "Antilochus", "Antimachus", "Antinoe", "Antinous", "Antion ", "Antiphates", "Antiphus",
    "Apemosyne", "Aphareus", "Apheidas", "Apis ", "Apisaon", "Apsyrtus", "Arcas", "Arceophon", "Arcesilaus ",
    "Areithous", "Aretaon", "Arete ", "Arganthone", "Arge", "Argea", "Argia ", "Arisbas", "Aristodemus",
    "Aristomachus", "Asius ", "Aspalis", "Astacus ", "Asterodia", "Asteropaios", "Asterope ", "Astyanassa",
    "Astyanax", "Astydameia", "Astynome ", "Astyoche", "Astypalaea", "Atrax ", "Atymnius", "Auge", "Autochthe",
    "Autolycus", "Automedon", "Autonoe", "Autonous", "Axylus", "Batea ", "Baubo", "Baucis", "Bianna", "Bienor ",
    "Biston", "Bormus", "Borus", "Botres", "Briseus", "Broteas", "Bucolion", "Budeia", "Buphagus ", "Bura ", "Butes",
    "Byblis", "Calesius", "Caletor", "Callidice", "Callithyia", "Calyce ", "Calydon ", "Canace", "Canethus",
    "Canthus ", "Capaneus", "Capys", "Carius", "Carystus ", "Cassiopeia ", "Caucon", "Cebriones", "Celtine",
    "Cerambus", "Cerdo ", "Cestrinus", "Ceyx ", "Chaeresilaus", "Chalciope", "Chalcodon", "Charops ", "Chelone ",
    "Chione ", "Chione ", "Chione ", "Chloris", "Chromia", "Chrysanthis", "Chryseis", "Chryses", "Chrysippe",
    "Chrysothemis", "Chthonia", "Chthonius", "Chthonophyle", "Cilix", "Cilla ", "Cleite", "Cleitus ", "Cleoboea",
    "Cleobule", "Cleodaeus", "Cleopatra", "Clinis", "Clonius", "Clymenus", "Clytie", "Clytius", "Clytodora ",
    "Clytus ", "Coeranus ", "Comaetho", "Copreus", "Coresus", "Coronis ", "Coön", "Cragaleus", "Cratos", "Crete ",
    "Creusa", "Crino", "Crisus", "Ctesippus", "Ctesylla", "Ctimene", "Cyanippus", "Cychreus", "Cycnus", "Cydippe",
    "Cydon", "Cynurus", "Cyparissus", "Daedalion", "Daedalus", "Dascylus", "Deileon", "Deimachus ", "Deioneus",
    "Deiphobus", "Deipyle", "Delphus", "Demodice", "Demonassa", "Demonice", "Demophon", "Deucalion", "Dexamenus",
    "Dia ", "Dictys", "Dimoetes", "Diocles ", "Diomede", "Dirce", "Dius", "Dolius", "Dolon ", "Dolops", "Dorus",
    "Dotis", "Dryas", "Dryope", "Dymas", "Echion", "Eioneus", "Electryone", "Eleius", "Eleuther", "Elpenor",
    "Elymus", "Emathion", "Enarete", "Endeïs", "Endymion ", "Enyeus", "Epeius", "Epicasta", "Epidaurus ", "Epipole",
    "Epirus ", "Epistrophus ", "Epochus", "Ereuthalion", "Eribotes", "Eriopis", "Eriphyle", "Erymanthus ",
    "Erythras", "Euchenor", "Euippe", "Eulimene", "Eumaeus", "Eumedes", "Euphorion ", "Europs ", "Euryalus",
    "Euryanassa", "Eurybates", "Eurycleia", "Eurycyda", "Eurydamas", "Eurylochus ", "Eurymachus", "Eurymedon ",
    "Eurymedousa", "Eurypyle ", "Eurypylus", "Euryte", "Eurythemis", "Eurythemista", "Eurytion", "Eurytus",
    "Evaechme", "Evippus", "Galanthis", "Gerana", "Golgos", "Gorge ", "Gorgophone", "Guneus", "Haemon", "Halaesus",
    "Halirrhothius", "Harpalion", "Harpalyce ", "Harpalycus", "Hecamede", "Heleus", "Henioche", "Herippe",
    "Hermippe", "Hero", "Hippocoon", "Hippodamas", "Hippodamia", "Hippolytus ", "Hippotes", "Hippothoe",
    "Hippothous", "Hodites", "Hodoedocus", "Hyacinth ", "Hyacinthus", "Hyamus", "Hyettus", "Hylas", "Hyllus",
    "Hyperbius", "Hyperenor", "Hyperes", "Hyperippe", "Hypermnestra", "Hyperochus", "Hyperphas", "Hypsenor",
    "Hyrmine", "Hyrnetho", "Ialmenus", "Iasus", "Icarius", "Icarus", "Ilione", "Ilioneus", "Imbrius", "Iodame",
    "Iole", "Ion ", "Iphianassa", "Iphianeira", "Iphicles", "Iphidamas", "Iphimedeia", "Iphinoe ", "Iphitus",
    "Iphthime", "Itonus", "Kaunos ", "Lamedon ", "Lampus", "Laodamas", "Laodamia", "Laodice ", "Laonome", "Laophoon",
    "Laothoe", "Lapithes ", "Leitus", "Leos", "Lepreus ", "Lethaea", "Leucippus ", "Leucon", "Leuconoe",
    "Leucophrye", "Leucus", "Lityerses", "Lophis", "Lupa ", "Lycaon ", "Lycaste ", "Lycastus", "Lycorus", "Lycurgus",
    "Lysianassa", "Lysimache", "Lysippe", "Machaon ", "Maeon", "Magnes ", "Magnesia", "Mantius", "Mariandynus",
    "Mecisteus", "Meda ", "Medôn", "Megapenthes", "Melanippus", "Melantho", "Melas ", "Meliboea", "Melicertes",
    "Melite ", "Memphis ", "Menippe", "Messene ", "Mestor", "Mestra", "Metaneira", "Metioche", "Miletus ", "Minyas ",
    "Molurus", "Munichus", "Myrina ", "Myrmidon ", "Myrmidone", "Myrrha", "Myrtilus", "Myrto ", "Mysius",
    "Mytilene ", "Narcissus ", "Naubolus ", "Nausicaa", "Nausithous", "Nemesis ", "Neoptolemus", "Nicippe", "Nireus",
    "Nyctimene ", "Nyctimus", "Oenoe ", "Oenone", "Oenotrus", "Olenus", "Omphale", "Oncius", "Orchomenus ",
    "Orestheus", "Orion ", "Ormenus", "Ornytion", "Ornytus", "Orsilochus", "Othryoneus", "Oxylus", "Paeon ",
    "Paeon ", "Paeon ", "Paeon ", "Pallene ", "Pandaie", "Pandareus", "Pandarus", "Pandora", "Panopeus", "Panthous",
    "Paris ", "Parthenopeus", "Patroclus", "Peirous", "Peisenor", "Peisidice", "Peisistratus ", "Pelopia",
    "Peneleos", "Penthilus", "Periboea", "Perigune", "Perileos", "Perimede ", "Perimedes", "Periphas", "Periphetes",
    "Peristhenes", "Perses", "Phaenops", "Phaethon", "Phalanthus", "Phalerus", "Pharis ", "Phemius", "Phialo",
    "Philemon", "Philoctetes", "Phlias", "Phocus", "Phocus", "Phoenix ", "Phorbas", "Phorcys ", "Phrastor",
    "Phrixus", "Phrontis", "Phylacus", "Phylas", "Phyleus", "Phyllis", "Physadeia", "Physcoa", "Phytalus",
    "Pleuron ", "Plexippus", "Podalirius", "Polites ", "Polyboea ", "Polycaon", "Polycaste", "Polydorus", "Polymele",
    "Polypheides", "Polystratus", "Polyxenus", "Polyxo", "Praxithea", "Presbon", "Proclia", "Procrustes", "Promedon",
    "Pronax", "Prosymnus", "Protesilaus", "Prothoenor", "Psophis ", "Pterelaos", "Ptous", "Pygmalion ", "Pylaemenes",
    "Pylaeus", "Pyraechmes", "Pyramus", "Pyrrha", "Rarus", "Rhadine", "Rhoeo", "Saon ", "Schedius", "Schoeneus",
    "Scylaceus", "Selemnus", "Selene", "Sidero", "Socus", "Solymus", "Sostratus", "Sparta ", "Staphylus", "Stentor",
    "Stheneboea", "Sthenele", "Sthenelus", "Stratonice ", "Strophius", "Stymphalus", "Syleus ", "Syme ", "Tecmessa",
    "Tegeates", "Telecleia", "Telegonus", "Telemachus", "Teleon", "Telephassa", "Tenes", "Termerus", "Teuthras",
    "Teuthras", "Theiodamas", "Themiste", "Themisto", "Theobule", "Theonoe", "Theophane", "Thero ", "Thersander",
    "Thersites", "Thespius", "Thestius", "Thestor ", "Thisbe", "Thoas", "Thoon ", "Thrasymedes", "Thymoetes",
    "Timandra ", "Tithonus", "Tlepolemus", "Toxeus", "Trambelus", "Trochilus ", "Troezen ", "Trophonius", "Tydeus",
    "Tyres", "Tyro", "Ucalegon", "Xanthippe ", "Xanthius", "Xanthus ", "Xuthus", "Zarex", "Zetes", "Zeuxippe",
    "Zeuxippus ", "Ander", "Ontichus",
};

} // namespace

// The span views a list with static storage, so it stays valid until the program ends.
std::span<const std::string> ChallengePickerScreen::names() {
    return NAMES;
}

NameGenerator &ChallengePickerScreen::nameGenerator() {
    // Built from the word list on the first call only, so later pickers and page turns don't pay
    // for it again.
    static auto generator = vuz::make<NameGenerator>(names());
    return *generator;
}

// challengeModeOnly becomes the root flag of the base, which leaves out the top spacer and the
// back button of the bottom bar.
ChallengePickerScreen::ChallengePickerScreen(ZerelGame *game, const std::string &title, int64_t seedOffset)
    : BaseMenuScreen(game, title, game->challengeModeOnly), seedOffset(seedOffset) {
    Mode &mode = *World::getNotNullInstance().mode;
    // The challenge modes must have installed this function by now: calling an empty std::function
    // throws. The store has to be in place before setItems, which reads and writes it.
    prefs = modePreferences(mode);
    // A store that has never held a page starts at challenge 1. Subclass overrides of setItems are
    // not reached from here.
    setItems(prefs->getLong(PREF_SCROLL_FIRST, 1), PAGE_SIZE);
}

// Replaces the whole page. With the default count, first runs through 1, 101, 201 and so on, since
// it starts at 1 and each turn moves it by exactly one page.
void ChallengePickerScreen::setItems(int64_t first, int64_t count) {
    prefs->putLong(PREF_SCROLL_FIRST, first);
    // Flushed at once, so the page is remembered even if hide is never reached.
    prefs->flush();
    // Letting go of the older page is fine here, because the button being pressed belongs to the
    // page still in the menu. That page is copied next and lives until the following turn.
    previousPage_.clear();
    auto &children = menu->itemTable->getChildren();
    for (int32_t i = 0; i < children.size; i++)
        previousPage_.push_back(children.get(i));
    // This must come after the copying. The pressed button's lambda goes on using its captures
    // once setItems returns, so the button has to survive being removed from the menu.
    menu->clearItems();
    // The first page has nothing before it; from 101 the step back lands on 1.
    if (first > 1) {
        menu->addIconButton(HUD::prevDrawable, MM::format("MENU_CHALLENGE_PREVIOUS"))
            ->addListener(vuz::make<ChangeCall>([this, first, count](vuz::Actor *) {
                setItems(first - count, count);
                // Turning back lands at the bottom, where the numbers just before the ones left
                // behind are listed.
                menu->scroll->setScrollPercentY(1);
            }));
    }
    NameGenerator &generator = nameGenerator();
    // Both ends are included, so first 101 with count 100 shows 101 to 200.
    for (int64_t n = first; n <= first + count - 1; n++) {
        // With an offset of 100000 the entry shown as 5 has seed 100005. Different offsets keep
        // difficulties apart as long as their ranges don't overlap.
        int64_t seed = n + seedOffset;
        // Wins are stored under the seed written as text, not under the number shown. A missing
        // entry reads as 0 and counts as not won.
        bool won = prefs->getInteger(vuz::toText(seed), 0) == 1;
        // The same seed has to give the same name each time, as names are made anew on every page
        // and are not stored.
        std::string text = "#" + vuz::toText(n) + " " + generator.getName(seed);
        // The lambda copies the seed, since the loop's variable is gone by the time of the tap.
        menu->addIconButton(won ? HUD::tickFilledDrawable : HUD::tickEmptyDrawable, text)
            ->addListener(vuz::make<TapCall>([this, seed] { beginChallenge(seed); }));
    }
    // With 100 to a page this means first below 99901: page 99801 still offers the next one, while
    // 99901 ends exactly at 100000 and does not.
    if (first < HIGHEST + 1 - count) {
        menu->addIconButton(HUD::nextDrawable, MM::format("MENU_CHALLENGE_NEXT"))
            ->addListener(vuz::make<ChangeCall>([this, first, count](vuz::Actor *) {
                setItems(first + count, count);
                // Turning forward starts at the top, where the numbering continues.
                menu->scroll->setScrollPercentY(0);
            }));
    }
}

// The mode is looked up at the moment of the tap and is given the seed, not the number on the
// button.
void ChallengePickerScreen::beginChallenge(int64_t seed) {
    World::getNotNullInstance().mode->beginGame(seed);
}

void ChallengePickerScreen::goUp() {
    // Replaces the base behaviour, so getParentScreen is not asked. While no challenge mode type
    // is registered, going up does nothing.
    if (ModeTypes::challenge) game->goToLobby(*ModeTypes::challenge.type, ModeTypes::challenge.maker);
}

void ChallengePickerScreen::hide() {
    // Saved before the base hides the menu. There is one position per store rather than one per
    // page, and it is a distance, not a percentage.
    prefs->putFloat(PREF_SCROLL_POS, menu->scroll->getScrollY());
    prefs->flush();
    BaseMenuScreen::hide();
}

// The position is restored here and not in the constructor, because the pane has no size until the
// base has laid the menu out.
void ChallengePickerScreen::resize(int width, int height) {
    BaseMenuScreen::resize(width, height);
    float position = prefs->getFloat(PREF_SCROLL_POS, 0);
    // Laying out the pane first gives it a scroll range for the stored position to fall within.
    menu->scroll->layout();
    menu->scroll->setScrollY(position);
    menu->scroll->updateVisualScroll();
}

} // namespace zerel
