/*
 * Rebuilds the catalogue on each call, then either lists it, when a reference is being created, or
 * hands over to the picker screen and returns its outcome.
 */
#include "picker/pick_file.h"

#include "data_area/driftdet.h"
#include "data_area/return_to_menu.h"
#include "picker/catalogue.h"
#include "picker/list_candidates.h"
#include "picker/picker_screen.h"

namespace picker {
namespace {
using namespace console::literals;

void show_no_files(data_area::Driftdet& dd) {
  console::Console& c = dd.console;
  c.beep();
  c.print_inline("{A07}{CLS}"_text);
  c.set_cursor(12, 11);
  c.print_inline("{A0C}<<<< There are no \"DDx.REF\" files in current directory >>>>"_text);
  c.set_cursor(14, 33);
  c.press_a_key();
}

}  // namespace

PickOutcome pick_file(data_area::Driftdet& dd) {
  clear_catalogue(dd.catalogue_block);
  const CatalogueResult found = build_catalogue(dd);
  const bool creating_reference = dd.command.create.creating_reference;
  if (found == CatalogueResult::NoReference) {
    show_no_files(dd);
    if (!creating_reference) data_area::return_to_menu();
    return PickOutcome::Shown;
  }
  if (found == CatalogueResult::SeveralReferences) sort_catalogue(dd.catalogue_block);
  // Marking must follow the sort, since the top bit would move the record behind the unmarked
  // ones. A single reference is not sorted, so a listing found before it gets the mark.
  dd.catalogue_block[0] |= HighlightMark;
  if (creating_reference) {
    list_candidates(dd);
    return PickOutcome::Shown;
  }
  return picker_screen(dd);
}

}  // namespace picker
