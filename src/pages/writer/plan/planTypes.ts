// The project's structured plan as the service keeps it. Fields the page
// does not show are carried along untouched (the index signatures).

export interface WritingBible {
  premise: string;
  genre: string;
  tone: string;
  world: string;
  themes: string;
  rules: string;
  updatedAt?: string;
  [field: string]: unknown;
}

export interface WritingCharacter {
  id?: string;
  name: string;
  role?: string;
  description?: string;
  goal?: string;
  [field: string]: unknown;
}

export interface ChapterPlan {
  id?: string;
  chapterId?: string | null;
  volumeNo: number;
  chapterNo: number;
  title: string;
  objective?: string;
  conflict?: string;
  turningPoint?: string;
  hook?: string;
  targetWords?: number;
  status?: string;
  sortOrder?: number;
  [field: string]: unknown;
}

export interface ShotCard {
  id?: string;
  shotNo: number;
  shotSize?: string;
  camera?: string;
  action?: string;
  dialogue?: string;
  sfx?: string;
  transition?: string;
  duration?: number;
  prompt?: string;
  status?: string;
  sortOrder?: number;
  [field: string]: unknown;
}

export interface SceneCard {
  id?: string;
  chapterId?: string | null;
  sceneNo: number;
  title: string;
  location?: string;
  timeOfDay?: string;
  objective?: string;
  conflict?: string;
  turningPoint?: string;
  cast?: string[];
  props?: string[];
  visualFocus?: string;
  status?: string;
  sortOrder?: number;
  shots?: ShotCard[];
  [field: string]: unknown;
}

export interface WritingStructure {
  bible: WritingBible;
  characters: WritingCharacter[];
  locations: unknown[];
  arcs: unknown[];
  chapterPlans: ChapterPlan[];
  scenes: SceneCard[];
  [field: string]: unknown;
}
