import { Clapperboard, FileText, Globe, Group, Image, Layers, Music, Settings, type LucideIcon } from 'lucide-react';
import type { NativeNodeKind } from '../core/types';

export const kindIcons: Record<NativeNodeKind, LucideIcon> = {
  text: FileText,
  image: Image,
  panorama: Globe,
  video: Clapperboard,
  audio: Music,
  config: Settings,
  director: Layers,
  group: Group,
};
