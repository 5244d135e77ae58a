/*
 * Defines the two global interface slots, one for service answers, one for loader captions.
 */
#include "core/loader_captions_interface.h"
#include "core/service_answers_interface.h"

Interface_Slot<Service_Answers_Interface> Service_Answers("Service_Answers (service functions)");
Interface_Slot<Loader_Captions_Interface> Loader_Captions("Loader_Captions (service functions)");
