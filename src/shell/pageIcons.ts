import { BookOpen, Clapperboard, Image, LayoutGrid, MessageSquare, Settings, User, Video, Workflow, type LucideIcon } from 'lucide-react';
import type { Page } from './pages';

export const pageIcons: Record<Page, LucideIcon> = {
  home: LayoutGrid,
  canvas: Workflow,
  image: Image,
  video: Video,
  chat: MessageSquare,
  novel: BookOpen,
  script: Clapperboard,
  account: User,
  settings: Settings,
};
